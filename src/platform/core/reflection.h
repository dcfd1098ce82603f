#pragma once

// Reflection: each component class declares, once and next to its declaration, the fields that
// scene files set, the operations that messages, control bindings and the automation console call
// by name, and the timed sequences that can be started by name. Plain records nested in a
// component (a level's data, a mode's names) declare their fields the same way.

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/value.h"

namespace platform {

class Object;
class Asset;
class Assets;
class Runtime;
struct Binding;

// --- Loading and copying context ----------------------------------------------------------------

// What a field needs while a scene or template file is read: where it is (for error messages),
// how to find objects by path and assets by name.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // Reports an error at the current place in the file.
    virtual void Error(std::string message) = 0;
    // An object by path: from the file's roots ("Shell/Screens"), or from the object being loaded
    // ("./Child", "../Sibling"). Reports an error and returns nullptr when nothing is there.
    virtual Object* ResolveObject(std::string_view path) = 0;
    // An asset by kind and name; reports an error and returns nullptr when there is none.
    virtual const Asset* ResolveAsset(std::string_view kind, std::string_view name) = 0;
    // Remembered and checked once every reference of the file is set.
    virtual void CheckBindingLater(const Binding& binding) = 0;

    // The place in the file as a JSON pointer, kept by PlaceScope.
    std::string Place() const;
    std::vector<std::string> where;
};

class PlaceScope {
  public:
    PlaceScope(LoadContext& context, std::string segment) : context_(context) {
        context_.where.push_back(std::move(segment));
    }
    ~PlaceScope() { context_.where.pop_back(); }
    PlaceScope(const PlaceScope&) = delete;
    PlaceScope& operator=(const PlaceScope&) = delete;

  private:
    LoadContext& context_;
};

// Where a copy's references go: references inside the copied tree point into the copy, others
// stay as they were.
struct CopyMap {
    // Original and copy, in the order made; sorted by the original once the tree is copied.
    std::vector<std::pair<const Object*, Object*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;
    void Sort();
    // Empties it, keeping its room for the next copy.
    void Clear() {
        objects.clear();
        components.clear();
    }
    Object* Map(Object* original) const;
    Component* Map(Component* original) const;
};

// --- Field types ---------------------------------------------------------------------------------

// FieldTraits<T> tells the reflection how to read a T from a file, write it as text, copy it into
// a template copy and convert it from and to a message Value. Specialised below for every type a
// field can have.
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
concept Reflectable = requires {
    FieldTraits<T>::Name();
};

template <class T>
class RecordBuilder;

// A plain record with `static void Describe(platform::RecordBuilder<Record>&)`.
template <class T>
concept DescribedRecord = std::is_class_v<T> && requires(RecordBuilder<T>& b) {
    T::Describe(b);
};

// A type-erased field of a record or a component.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void*(void* owner)> address;
    void (*load)(void* field, const nlohmann::json& json, LoadContext& context);
    std::string (*format)(const void* field);
    void (*copy)(void* target, const void* source, const CopyMap& map);
    bool (*fromValue)(void* field, const Value& value);
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view name) const;
    void Load(void* record, const nlohmann::json& json, LoadContext& context) const;
    std::string Format(const void* record) const;
    void Copy(void* target, const void* source, const CopyMap& map) const;
};

// The result of calling an operation by name.
struct CallResult {
    std::string error;                  // empty when the call went through
    std::optional<std::string> result;  // the formatted result, for operations that return one
    bool ok() const { return error.empty(); }
};

struct OperationInfo {
    std::string name;
    std::vector<std::string> parameterTypes;
    std::string resultType;  // empty for none
    bool isSequence = false;
    std::function<CallResult(Component&, std::span<const Value>)> invoke;
    // Whether these arguments convert to the parameters, as a call would convert them (a control's
    // binding is checked this way when its file loads); the reason in `error` when not.
    std::function<bool(std::span<const Value>, std::string& error)> accepts;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    bool hasUpdate = false;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component&)> self;  // the component as its own class, for fields
    RecordInfo record;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view fieldName, const ClassInfo** owner = nullptr) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
    bool IsA(const ClassInfo& other) const;
    // Every field of the class and its bases, bases first.
    void ForEachField(const std::function<void(const ClassInfo&, const FieldInfo&)>& visit) const;
};

// Calls an operation by name with its arguments, converting each one. Used by messages, control
// bindings and the console.
CallResult CallOperation(Component& component, std::string_view operation,
                         std::span<const Value> arguments);
// Reads a field by name and writes it as text ("get" of the console).
std::optional<std::string> FormatField(Component& component, std::string_view field);

// --- Converting message values into operation parameters ----------------------------------------

template <class T>
struct ValueConvert;

template <>
struct ValueConvert<bool> {
    static bool From(const Value& v, bool& out);
    static Value To(bool v) { return v; }
};
template <>
struct ValueConvert<int> {
    static bool From(const Value& v, int& out);
    static Value To(int v) { return v; }
};
template <>
struct ValueConvert<float> {
    static bool From(const Value& v, float& out);
    static Value To(float v) { return v; }
};
template <>
struct ValueConvert<std::string> {
    static bool From(const Value& v, std::string& out);
    static Value To(const std::string& v) { return v; }
};
template <>
struct ValueConvert<Value> {
    static bool From(const Value& v, Value& out) {
        out = v;
        return true;
    }
    static Value To(const Value& v) { return v; }
};
template <>
struct ValueConvert<Object*> {
    static bool From(const Value& v, Object*& out);
    static Value To(Object* v) { return v; }
};
template <class T>
requires std::derived_from<T, Component>
struct ValueConvert<T*> {
    static bool From(const Value& v, T*& out);
    static Value To(T* v) { return static_cast<Component*>(v); }
};
template <class T>
requires std::derived_from<T, Asset>
struct ValueConvert<const T*> {
    static bool From(const Value& v, const T*& out) {
        if (std::holds_alternative<std::monostate>(v)) {
            out = nullptr;
            return true;
        }
        const auto* asset = std::get_if<const Asset*>(&v);
        if (asset == nullptr) {
            return false;
        }
        out = dynamic_cast<const T*>(*asset);
        return *asset == nullptr || out != nullptr;
    }
    static Value To(const T* v) { return static_cast<const Asset*>(v); }
};

// A copy of the text that lives as long as the program; sequence names are kept this way.
std::string_view InternName(std::string_view name);

// --- Builders ------------------------------------------------------------------------------------

// A timed sequence's arguments are copied into its frame: a reference parameter would still point
// at the caller's value after the first wait, when that value is gone.
template <class... Args>
concept CopiedIntoTheFrame = (!std::is_reference_v<Args> && ...);

template <class Record>
class RecordBuilder {
  public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}

    template <class T>
    RecordBuilder& Field(std::string name, T Record::*member) {
        static_assert(Reflectable<T>, "no FieldTraits for this field type");
        FieldInfo field;
        field.name = std::move(name);
        field.typeName = FieldTraits<T>::Name();
        field.address = [member](void* owner) -> void* {
            return &(static_cast<Record*>(owner)->*member);
        };
        field.load = [](void* f, const nlohmann::json& json, LoadContext& context) {
            FieldTraits<T>::Load(*static_cast<T*>(f), json, context);
        };
        field.format = [](const void* f) {
            return FieldTraits<T>::Format(*static_cast<const T*>(f));
        };
        field.copy = [](void* target, const void* source, const CopyMap& map) {
            FieldTraits<T>::Copy(*static_cast<T*>(target), *static_cast<const T*>(source), map);
        };
        field.fromValue = [](void* f, const Value& value) {
            if constexpr (requires(T & t) { ValueConvert<T>::From(value, t); }) {
                return ValueConvert<T>::From(value, *static_cast<T*>(f));
            } else {
                return false;
            }
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

  protected:
    RecordInfo& info_;
};

template <class C>
class ClassBuilder : public RecordBuilder<C> {
  public:
    ClassBuilder(ClassInfo& info, const ClassInfo* (*findBase)(std::type_index))
        : RecordBuilder<C>(info.record), class_(info), findBase_(findBase) {}

    // Inherits the fields and operations of a registered base component class.
    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>);
        class_.base = findBase_(typeid(B));
        return *this;
    }

    // An operation that messages, bindings and the console can call: any member function whose
    // parameters convert from a message Value and whose result, if any, has FieldTraits.
    template <class R, class... Args>
    ClassBuilder& Operation(std::string name, R (C::*method)(Args...)) {
        OperationInfo op;
        op.name = std::move(name);
        op.parameterTypes = {std::string(FieldTraits<std::decay_t<Args>>::Name())...};
        if constexpr (!std::is_void_v<R>) {
            op.resultType = FieldTraits<std::decay_t<R>>::Name();
        }
        op.invoke = [method](Component& component, std::span<const Value> args) -> CallResult {
            return Invoke<R, std::decay_t<Args>...>(static_cast<C&>(component), method, args,
                                                    std::index_sequence_for<Args...>{});
        };
        op.accepts = &Accepts<std::decay_t<Args>...>;
        class_.operations.push_back(std::move(op));
        return *this;
    }

    // A timed sequence, started by name (from a message, a binding or another sequence).
    template <class... Args>
    ClassBuilder& Sequence(std::string_view name, ::platform::Sequence (C::*method)(Args...)) {
        static_assert(CopiedIntoTheFrame<Args...>,
                      "a timed sequence takes its parameters by value: a reference dangles after "
                      "the first wait");
        OperationInfo op;
        op.name = std::string(name);
        op.isSequence = true;
        op.parameterTypes = {std::string(FieldTraits<std::decay_t<Args>>::Name())...};
        const std::string_view interned = InternName(name);
        op.invoke = [method, interned](Component& component,
                                       std::span<const Value> args) -> CallResult {
            return StartNamed<std::decay_t<Args>...>(static_cast<C&>(component), interned, method,
                                                     args, std::index_sequence_for<Args...>{});
        };
        op.accepts = &Accepts<std::decay_t<Args>...>;
        class_.operations.push_back(std::move(op));
        return *this;
    }

  private:
    template <class... Args>
    static bool Accepts(std::span<const Value> args, std::string& error) {
        std::tuple<Args...> converted;
        return Convert<Args...>(args, converted, error, std::index_sequence_for<Args...>{});
    }

    template <class... Args, size_t... I>
    static bool Convert(std::span<const Value> args, std::tuple<Args...>& out, std::string& error,
                        std::index_sequence<I...>) {
        if (args.size() > sizeof...(Args)) {
            // A message may carry an argument that a parameterless operation ignores.
            if (sizeof...(Args) != 0 || args.size() > 1) {
                error = "takes " + std::to_string(sizeof...(Args)) + " argument(s), got " +
                        std::to_string(args.size());
                return false;
            }
        }
        if (args.size() < sizeof...(Args)) {
            error = "takes " + std::to_string(sizeof...(Args)) + " argument(s), got " +
                    std::to_string(args.size());
            return false;
        }
        bool ok = true;
        (
            [&] {
                if (ok && !ValueConvert<Args>::From(args[I], std::get<I>(out))) {
                    error = "argument " + std::to_string(I + 1) + " must be " +
                            std::string(FieldTraits<Args>::Name()) + ", got " +
                            ValueKindName(args[I]);
                    ok = false;
                }
            }(),
            ...);
        return ok;
    }

    template <class R, class... Args, class M, size_t... I>
    static CallResult Invoke(C& self, M method, std::span<const Value> args,
                             std::index_sequence<I...> seq) {
        std::tuple<Args...> converted;
        CallResult result;
        if (!Convert<Args...>(args, converted, result.error, seq)) {
            return result;
        }
        if constexpr (std::is_void_v<R>) {
            (self.*method)(std::move(std::get<I>(converted))...);
        } else {
            result.result = FieldTraits<std::decay_t<R>>::Format(
                (self.*method)(std::move(std::get<I>(converted))...));
        }
        return result;
    }

    template <class... Args, class M, size_t... I>
    static CallResult StartNamed(C& self, std::string_view name, M method,
                                 std::span<const Value> args, std::index_sequence<I...> seq) {
        std::tuple<Args...> converted;
        CallResult result;
        if (!Convert<Args...>(args, converted, result.error, seq)) {
            return result;
        }
        self.StartSequence((self.*method)(std::move(std::get<I>(converted))...), name);
        return result;
    }

    ClassInfo& class_;
    const ClassInfo* (*findBase_)(std::type_index);
};

// Every component class the runtime can create by name. Each subsystem has one function that adds
// its classes; the application calls those once at start.
class ClassRegistry {
  public:
    template <class C>
    void Add() {
        static_assert(std::is_base_of_v<Component, C>);
        auto info = std::make_unique<ClassInfo>();
        info->name = std::string(C::kTypeName);
        info->type = typeid(C);
        // A class that declares no Update of its own is never put on the per-frame list.
        info->hasUpdate = !std::is_same_v<decltype(&C::Update), void (Component::*)()>;
        if constexpr (std::is_default_constructible_v<C>) {
            info->create = [] { return std::unique_ptr<Component>(new C()); };
        }
        info->self = [](Component& c) -> void* { return static_cast<C*>(&c); };
        info->record.name = info->name;
        ClassBuilder<C> builder(*info, &FindBaseForBuilder);
        current_ = this;
        C::Describe(builder);
        current_ = nullptr;
        Insert(std::move(info));
    }

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index type) const;
    std::vector<const ClassInfo*> All() const;

    // Kinds of asset that the registered components refer to (a sound clip, a text resource):
    // every runtime made with this registry installs them into its assets before any scene.
    using AssetKindInstaller = void (*)(Assets& assets);
    void AddAssetKind(AssetKindInstaller install) { assetKinds_.push_back(install); }
    void InstallAssetKinds(Assets& assets) const {
        for (AssetKindInstaller install : assetKinds_) {
            install(assets);
        }
    }

  private:
    static const ClassInfo* FindBaseForBuilder(std::type_index type);
    void Insert(std::unique_ptr<ClassInfo> info);

    static thread_local ClassRegistry* current_;
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string, const ClassInfo*> byName_;
    std::unordered_map<std::type_index, const ClassInfo*> byType_;
    std::vector<AssetKindInstaller> assetKinds_;
};

const ClassInfo& ClassInfoFor(Runtime& runtime, std::type_index type);

// --- FieldTraits for every field type -----------------------------------------------------------

template <>
struct FieldTraits<bool> {
    static const char* Name() { return "bool"; }
    static void Load(bool& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(bool v) { return v ? "true" : "false"; }
    static void Copy(bool& t, const bool& s, const CopyMap&) { t = s; }
};
template <>
struct FieldTraits<int> {
    static const char* Name() { return "int"; }
    static void Load(int& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(int v) { return std::to_string(v); }
    static void Copy(int& t, const int& s, const CopyMap&) { t = s; }
};
template <>
struct FieldTraits<float> {
    static const char* Name() { return "float"; }
    static void Load(float& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(float v);
    static void Copy(float& t, const float& s, const CopyMap&) { t = s; }
};
// For values computed in double precision (a curve whose thresholds a float would shift).
template <>
struct FieldTraits<double> {
    static const char* Name() { return "double"; }
    static void Load(double& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(double v);
    static void Copy(double& t, const double& s, const CopyMap&) { t = s; }
};
template <>
struct FieldTraits<std::string> {
    static const char* Name() { return "text"; }
    static void Load(std::string& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(const std::string& v) { return v; }
    static void Copy(std::string& t, const std::string& s, const CopyMap&) { t = s; }
};
template <>
struct FieldTraits<Vec2> {
    static const char* Name() { return "vec2"; }
    static void Load(Vec2& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(Vec2 v);
    static void Copy(Vec2& t, const Vec2& s, const CopyMap&) { t = s; }
};
template <>
struct FieldTraits<Vec3> {
    static const char* Name() { return "vec3"; }
    static void Load(Vec3& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(Vec3 v);
    static void Copy(Vec3& t, const Vec3& s, const CopyMap&) { t = s; }
};
// A colour: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with components from 0 to 1.
template <>
struct FieldTraits<Color> {
    static const char* Name() { return "color"; }
    static void Load(Color& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(Color v);
    static void Copy(Color& t, const Color& s, const CopyMap&) { t = s; }
};
template <>
struct FieldTraits<Value> {
    static const char* Name() { return "value"; }
    static void Load(Value& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(const Value& v) { return FormatValue(v); }
    static void Copy(Value& t, const Value& s, const CopyMap& map);
};
// An object by path; null or "" for none.
template <>
struct FieldTraits<Object*> {
    static const char* Name() { return "object"; }
    static void Load(Object*& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(Object* v);
    static void Copy(Object*& t, Object* const& s, const CopyMap& map) { t = map.Map(s); }
};

namespace detail {
Component* LoadComponentReference(const nlohmann::json& json, LoadContext& context,
                                  std::string_view typeName, bool (*matches)(const Component&));
std::string FormatComponent(const Component* component);
const Asset* LoadAssetReference(const nlohmann::json& json, LoadContext& context,
                                std::string_view kind);
std::string FormatAsset(const Asset* asset);
}  // namespace detail

// A component by the path of its object: the first component of the field's class on it.
template <class T>
requires std::derived_from<T, Component>
struct FieldTraits<T*> {
    static const char* Name() { return T::kTypeName.data(); }
    static void Load(T*& out, const nlohmann::json& json, LoadContext& context) {
        out = static_cast<T*>(detail::LoadComponentReference(
            json, context, T::kTypeName,
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }));
    }
    static std::string Format(T* v) { return detail::FormatComponent(v); }
    static void Copy(T*& t, T* const& s, const CopyMap& map) {
        t = static_cast<T*>(map.Map(static_cast<Component*>(s)));
    }
};

// An asset by name; T names its kind in `static constexpr std::string_view kKind`.
template <class T>
requires std::derived_from<T, Asset>
struct FieldTraits<const T*> {
    static const char* Name() { return T::kKind.data(); }
    static void Load(const T*& out, const nlohmann::json& json, LoadContext& context) {
        out = dynamic_cast<const T*>(detail::LoadAssetReference(json, context, T::kKind));
    }
    static std::string Format(const T* v) { return detail::FormatAsset(v); }
    static void Copy(const T*& t, const T* const& s, const CopyMap&) { t = s; }
};

// A list; written tab-separated.
template <class T>
requires Reflectable<T>
struct FieldTraits<std::vector<T>> {
    static const char* Name() { return "list"; }
    static void Load(std::vector<T>& out, const nlohmann::json& json, LoadContext& context) {
        if (!json.is_array()) {
            context.Error(std::string("expected a list of ") + FieldTraits<T>::Name());
            return;
        }
        out.clear();
        out.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            PlaceScope place(context, std::to_string(i));
            FieldTraits<T>::Load(out[i], json[i], context);
        }
    }
    static std::string Format(const std::vector<T>& v) {
        std::string text;
        for (size_t i = 0; i < v.size(); ++i) {
            text += (i ? "\t" : "") + FieldTraits<T>::Format(v[i]);
        }
        return text;
    }
    static void Copy(std::vector<T>& t, const std::vector<T>& s, const CopyMap& map) {
        t.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            FieldTraits<T>::Copy(t[i], s[i], map);
        }
    }
};

template <class T>
const RecordInfo& RecordInfoOf() {
    static const RecordInfo info = [] {
        RecordInfo r;
        RecordBuilder<T> builder(r);
        T::Describe(builder);
        return r;
    }();
    return info;
}

// A nested plain record, read from a JSON object of its fields.
template <class T>
requires DescribedRecord<T>
struct FieldTraits<T> {
    static const char* Name() { return "record"; }
    static void Load(T& out, const nlohmann::json& json, LoadContext& context) {
        RecordInfoOf<T>().Load(&out, json, context);
    }
    static std::string Format(const T& v) { return RecordInfoOf<T>().Format(&v); }
    static void Copy(T& t, const T& s, const CopyMap& map) { RecordInfoOf<T>().Copy(&t, &s, map); }
};

template <class T>
requires std::derived_from<T, Component>
bool ValueConvert<T*>::From(const Value& v, T*& out) {
    if (std::holds_alternative<std::monostate>(v)) {
        out = nullptr;
        return true;
    }
    if (const auto* c = std::get_if<Component*>(&v)) {
        out = dynamic_cast<T*>(*c);
        return *c == nullptr || out != nullptr;
    }
    if (const auto* o = std::get_if<Object*>(&v)) {
        out = *o ? (*o)->template GetComponent<T>() : nullptr;
        return *o == nullptr || out != nullptr;
    }
    return false;
}

}  // namespace platform
