/*
 * Drives component classes from descriptions of their fields and operations: loading fields from
 * JSON, formatting them as text, copying them and calling operations by name. RecordInfo::Load
 * hands each JSON member to its field's loader, and the loaders report mistakes to the shared
 * LoadContext, which also resolves the names of objects and assets. Copying goes field by field
 * with a CopyMap that redirects references; it must be sorted after it is filled and before it is
 * searched. Name lookups climb from a class through its bases, so the registry needs a base
 * registered before the classes that derive from it.
 */
#include "platform/core/reflection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <unordered_set>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace platform {

// Builds a JSON Pointer from the segments. The two characters with a meaning in that notation are
// escaped, so a key that contains a slash is not taken for two levels: the segments "a/b" and "x~"
// give "/a~1b/x~0". With no segments the result is empty, which denotes the whole document.
std::string LoadContext::Place() const {
    std::string pointer;
    for (const std::string& segment : where) {
        pointer += '/';
        for (char ch : segment) {
            if (ch == '~') {
                pointer += "~0";
            } else if (ch == '/') {
                pointer += "~1";
            } else {
                pointer += ch;
            }
        }
    }
    return pointer;
}

namespace {

// Orders pairs by the original's address alone. std::less is used because a plain < between
// pointers to unrelated objects has no guaranteed order, and both the sort and the binary search
// need one consistent order.
template <class T>
bool ByOriginal(const std::pair<const T*, T*>& a, const std::pair<const T*, T*>& b) {
    return std::less<const T*>{}(a.first, b.first);
}

// Binary search, so the pairs must already be in ByOriginal order. An original that is not in the
// list comes back unchanged: a reference to something outside the copied set keeps pointing at the
// same thing.
template <class T>
T* MapIn(const std::vector<std::pair<const T*, T*>>& pairs, T* original) {
    const std::pair<const T*, T*> key{original, nullptr};
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), key, ByOriginal<T>);
    return it != pairs.end() && it->first == original ? it->second : original;
}

}  // namespace

// Call this after the last pair is added and before the first Map; a pair appended later could be
// missed by the search.
void CopyMap::Sort() {
    std::sort(objects.begin(), objects.end(), ByOriginal<Object>);
    std::sort(components.begin(), components.end(), ByOriginal<Component>);
}

Object* CopyMap::Map(Object* original) const {
    return MapIn(objects, original);
}

Component* CopyMap::Map(Component* original) const {
    return MapIn(components, original);
}

// The returned view stays valid until the static set is destroyed at program exit: names are never
// erased, and the set's strings keep their addresses when it rehashes. Equal names share one
// stored string, since emplace hands back the existing entry for a duplicate. The lock lets
// several threads intern at once.
std::string_view InternName(std::string_view name) {
    static std::mutex mutex;
    static std::unordered_set<std::string> names;
    std::lock_guard lock(mutex);
    return *names.emplace(name).first;
}

// --- Records and classes ------------------------------------------------------------------------

const FieldInfo* RecordInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

// Works through the members present in the JSON, not through the record's fields, so a field that
// the JSON leaves out keeps its current value. An unknown member is reported and skipped, and the
// remaining ones still load.
void RecordInfo::Load(void* record, const nlohmann::json& json, LoadContext& context) const {
    if (!json.is_object()) {
        context.Error("expected an object with the fields of " + name);
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // Opened before the lookup, so that an unknown field and a mistake found by the field's
        // own loader are both reported within this key's scope.
        PlaceScope place(context, key);
        const FieldInfo* field = FindField(key);
        if (field == nullptr) {
            context.Error(name + " has no field " + key);
            continue;
        }
        field->load(field->address(record), value, context);
    }
}

// Gives text such as "{speed=2, name=door}", in the order of the fields. The const_cast is there
// because address takes a mutable pointer; the result is used only for formatting.
std::string RecordInfo::Format(const void* record) const {
    std::string text = "{";
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = fields[i];
        text += (i ? ", " : "") + f.name + "=" + f.format(f.address(const_cast<void*>(record)));
    }
    return text + "}";
}

// Both pointers must be to records of this type, since the same field descriptions address them
// both. The map travels along so that a field holding references can redirect them, as
// FieldTraits<Value>::Copy does.
void RecordInfo::Copy(void* target, const void* source, const CopyMap& map) const {
    for (const FieldInfo& f : fields) {
        f.copy(f.address(target), f.address(const_cast<void*>(source)), map);
    }
}

// The nearest class wins: a derived class's field hides one of the same name in a base. On
// success, owner receives the class that declares the field, which is needed to compute the
// field's address; when nothing is found, owner is left as it was.
const FieldInfo* ClassInfo::FindField(std::string_view fieldName, const ClassInfo** owner) const {
    for (const ClassInfo* info = this; info != nullptr; info = info->base) {
        if (const FieldInfo* f = info->record.FindField(fieldName)) {
            if (owner != nullptr) {
                *owner = info;
            }
            return f;
        }
    }
    return nullptr;
}

// Searches the class itself before its bases, so an operation declared again in a derived class
// takes the place of the inherited one.
const OperationInfo* ClassInfo::FindOperation(std::string_view operationName) const {
    for (const ClassInfo* info = this; info != nullptr; info = info->base) {
        for (const OperationInfo& op : info->operations) {
            if (op.name == operationName) {
                return &op;
            }
        }
    }
    return nullptr;
}

// Compares descriptions by address, not by name, so both must come from the same registry. A class
// counts as being itself.
bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* info = this; info != nullptr; info = info->base) {
        if (info == &other) {
            return true;
        }
    }
    return false;
}

// Visits the root class's fields first and this class's own last. A name declared at two levels is
// visited twice, each time with its declaring class, whereas FindField would give only the
// nearest.
void ClassInfo::ForEachField(
    const std::function<void(const ClassInfo&, const FieldInfo&)>& visit) const {
    if (base != nullptr) {
        base->ForEachField(visit);
    }
    for (const FieldInfo& f : record.fields) {
        visit(*this, f);
    }
}

// An unknown operation is answered with an error text and no value rather than a log line, leaving
// the caller to decide how to show it.
CallResult CallOperation(Component& component, std::string_view operation,
                         std::span<const Value> arguments) {
    const OperationInfo* op = component.classInfo().FindOperation(operation);
    if (op == nullptr) {
        return {std::string(component.typeName()) + " has no operation " + std::string(operation),
                std::nullopt};
    }
    return op->invoke(component, arguments);
}

std::optional<std::string> FormatField(Component& component, std::string_view fieldName) {
    const ClassInfo* owner = nullptr;
    const FieldInfo* field = component.classInfo().FindField(fieldName, &owner);
    if (field == nullptr) {
        return std::nullopt;
    }
    // The field's address is counted from the class that declares it, which may be a base of the
    // component's class, so the component is first converted by that owner's self. FindField has
    // set owner whenever it returned a field.
    return field->format(field->address(owner->self(component)));
}

// --- Registry -----------------------------------------------------------------------------------

thread_local ClassRegistry* ClassRegistry::current_ = nullptr;

// Looks in the registry that is current on this thread. With none set, or with the base not yet
// inserted, it logs an error and returns null, which a caller has to expect.
const ClassInfo* ClassRegistry::FindBaseForBuilder(std::type_index type) {
    const ClassInfo* base = current_ != nullptr ? current_->Find(type) : nullptr;
    if (base == nullptr) {
        log::Error("a component's base class is registered after it; register bases first");
    }
    return base;
}

// Takes ownership of the description. For a repeated name the first registration stays and the new
// description is destroyed, so no pointer to it may be kept by the caller.
void ClassRegistry::Insert(std::unique_ptr<ClassInfo> info) {
    if (byName_.contains(info->name)) {
        log::Error("the component class " + info->name + " is registered twice");
        return;
    }
    // A class whose base updates updates too.
    for (const ClassInfo* b = info->base; b != nullptr; b = b->base) {
        info->hasUpdate = info->hasUpdate || b->hasUpdate;
    }
    // The maps hold plain pointers into objects owned by classes_. They are filled before the
    // move, which empties info; the description itself does not move, so the pointers stay good
    // when the vector grows.
    byName_[info->name] = info.get();
    byType_[info->type] = info.get();
    classes_.push_back(std::move(info));
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Lists the classes in the order they were registered. The registry still owns them, so the
// pointers must not outlive it.
std::vector<const ClassInfo*> ClassRegistry::All() const {
    std::vector<const ClassInfo*> all;
    for (const auto& c : classes_) {
        all.push_back(c.get());
    }
    return all;
}

// --- Message values to parameters ---------------------------------------------------------------

bool ValueConvert<bool>::From(const Value& v, bool& out) {
    // Only a real bool passes; the numbers 0 and 1 are refused. As in the other conversions here,
    // out is left alone when the result is false.
    if (const auto* b = std::get_if<bool>(&v)) {
        out = *b;
        return true;
    }
    return false;
}

bool ValueConvert<int>::From(const Value& v, int& out) {
    if (const auto* i = std::get_if<int>(&v)) {
        out = *i;
        return true;
    }
    // A float that is a whole number passes (a console or file may write 3.0).
    if (const auto* f = std::get_if<float>(&v); f && std::floor(*f) == *f && std::abs(*f) < 2e9f) {
        // The bound of 2e9 lies below the largest int, 2147483647, so this cast cannot overflow;
        // it also stops infinities, while a NaN already fails the comparison with its floor. So
        // 3.0 gives 3, and 2.5 is refused.
        out = static_cast<int>(*f);
        return true;
    }
    return false;
}

bool ValueConvert<float>::From(const Value& v, float& out) {
    if (const auto* f = std::get_if<float>(&v)) {
        out = *f;
        return true;
    }
    if (const auto* i = std::get_if<int>(&v)) {
        // Whole numbers beyond 16777216 may round, because a float has 24 bits of precision:
        // 16777217 becomes 16777216.
        out = static_cast<float>(*i);
        return true;
    }
    return false;
}

bool ValueConvert<std::string>::From(const Value& v, std::string& out) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        out = *s;
        return true;
    }
    return false;
}

// An empty value stands for no object, and a component stands for the object it sits on, so a
// caller may pass either where an object is wanted. A null component gives a null object.
bool ValueConvert<Object*>::From(const Value& v, Object*& out) {
    if (std::holds_alternative<std::monostate>(v)) {
        out = nullptr;
        return true;
    }
    if (const auto* o = std::get_if<Object*>(&v)) {
        out = *o;
        return true;
    }
    if (const auto* c = std::get_if<Component*>(&v)) {
        out = *c ? &(*c)->object() : nullptr;
        return true;
    }
    return false;
}

// --- Field types --------------------------------------------------------------------------------

namespace {

// Keeps error messages short: a text of more than 40 bytes is cut to 37 plus three dots, 40 in
// all.
std::string Describe(const nlohmann::json& json) {
    std::string text = json.dump();
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

// A JSON number that a float holds: a finite value within its range (1e39 would be infinity).
bool ToFloat(const nlohmann::json& json, float& out) {
    if (!json.is_number()) {
        return false;
    }
    const double v = json.get<double>();
    // Written as a negated <= so that a NaN, for which every comparison is false, is refused as
    // well. The check must come before the cast, since converting a double outside the float range
    // is undefined.
    if (!(std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// The array behind out must have room for max numbers. Elements the JSON does not supply keep the
// caller's defaults, and a failure midway leaves the earlier ones overwritten: [1, "x"] has
// already stored the 1. That is why callers load into a local array and assign the field only on
// success.
bool LoadFloats(const nlohmann::json& json, float* out, size_t min, size_t max,
                LoadContext& context, const char* what) {
    if (!json.is_array() || json.size() < min || json.size() > max) {
        context.Error(std::string("expected ") + what + ", got " + Describe(json));
        return false;
    }
    for (size_t i = 0; i < json.size(); ++i) {
        if (!ToFloat(json[i], out[i])) {
            context.Error(std::string("expected ") + what + ", got " + Describe(json));
            return false;
        }
    }
    return true;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

}  // namespace

void FieldTraits<bool>::Load(bool& out, const nlohmann::json& json, LoadContext& context) {
    if (!json.is_boolean()) {
        context.Error("expected true or false, got " + Describe(json));
        return;
    }
    out = json.get<bool>();
}

void FieldTraits<int>::Load(int& out, const nlohmann::json& json, LoadContext& context) {
    // The number's JSON form counts: 3.0 is held as a float and refused, although
    // ValueConvert<int> would accept it. The limits are compared in 64 bits, so 2147483648 is
    // reported instead of wrapping to a negative int.
    if (!json.is_number_integer() || json.get<int64_t>() < INT32_MIN ||
        json.get<int64_t>() > INT32_MAX) {
        context.Error("expected a whole number, got " + Describe(json));
        return;
    }
    out = json.get<int>();
}

void FieldTraits<float>::Load(float& out, const nlohmann::json& json, LoadContext& context) {
    if (!ToFloat(json, out)) {
        context.Error((json.is_number() ? "expected a number within the range of a float, got "
                                        : "expected a number, got ") +
                      Describe(json));
    }
}

std::string FieldTraits<float>::Format(float v) {
    return ShortestText(v);  // the shortest text that reads back as the same float
}

void FieldTraits<double>::Load(double& out, const nlohmann::json& json, LoadContext& context) {
    if (!json.is_number() || !std::isfinite(json.get<double>())) {
        context.Error("expected a number, got " + Describe(json));
        return;
    }
    out = json.get<double>();
}

std::string FieldTraits<double>::Format(double v) {
    return ShortestText(v);
}

void FieldTraits<std::string>::Load(std::string& out, const nlohmann::json& json,
                                    LoadContext& context) {
    if (!json.is_string()) {
        context.Error("expected a text, got " + Describe(json));
        return;
    }
    out = json.get<std::string>();
}

void FieldTraits<Vec2>::Load(Vec2& out, const nlohmann::json& json, LoadContext& context) {
    float v[2] = {};
    if (LoadFloats(json, v, 2, 2, context, "[x, y]")) {
        out = {v[0], v[1]};
    }
}
std::string FieldTraits<Vec2>::Format(Vec2 v) {
    return FieldTraits<float>::Format(v.x) + " " + FieldTraits<float>::Format(v.y);
}

void FieldTraits<Vec3>::Load(Vec3& out, const nlohmann::json& json, LoadContext& context) {
    float v[3] = {};
    if (LoadFloats(json, v, 2, 3, context, "[x, y] or [x, y, z]")) {
        // With two numbers z becomes 0 instead of keeping the field's earlier z, so [1, 2] always
        // means (1, 2, 0).
        out = {v[0], v[1], json.size() == 3 ? v[2] : 0.0f};
    }
}
std::string FieldTraits<Vec3>::Format(Vec3 v) {
    return FieldTraits<float>::Format(v.x) + " " + FieldTraits<float>::Format(v.y) + " " +
           FieldTraits<float>::Format(v.z);
}

void FieldTraits<Color>::Load(Color& out, const nlohmann::json& json, LoadContext& context) {
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float parts[4] = {1, 1, 1, 1};
            bool ok = true;
            // Steps over the digit pairs after the '#', with i / 2 as the channel: i = 0, 2, 4 for
            // seven characters, and also 6 for nine. "#ff8000" gives 1, 128/255 and 0, and alpha
            // keeps its default of 1.
            for (size_t i = 0; i + 1 < text.size(); i += 2) {
                const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
                ok = ok && hi >= 0 && lo >= 0;
                // A bad digit is -1 and makes this number meaningless, but ok is false by then and
                // parts is never assigned to the colour.
                parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {parts[0], parts[1], parts[2], parts[3]};
                return;
            }
        }
        context.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Describe(json));
        return;
    }
    float v[4] = {1, 1, 1, 1};
    // An array of three numbers leaves alpha at 1, which is opaque. Numbers outside 0 to 1 are
    // stored as given; only Format clamps them.
    if (LoadFloats(json, v, 3, 4, context, "a colour [r, g, b, a] from 0 to 1")) {
        out = {v[0], v[1], v[2], v[3]};
    }
}

std::string FieldTraits<Color>::Format(Color v) {
    auto byte = [](float f) {
        // Rounding lets a byte that was loaded as n / 255 come out as n again, and 0.5 gives 128,
        // written "80". The clamp keeps each channel to two hex digits.
        return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
    };
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(v.r), byte(v.g), byte(v.b),
                  byte(v.a));
    return text;
}

void FieldTraits<Value>::Load(Value& out, const nlohmann::json& json, LoadContext& context) {
    if (json.is_null()) {
        out = std::monostate{};
    } else if (json.is_boolean()) {
        out = json.get<bool>();
    } else if (json.is_number_integer()) {
        // Integers are tested before numbers in general, because is_number is true for them too: 3
        // is stored as an int and 3.0 as a float.
        int whole = 0;
        FieldTraits<int>::Load(whole, json, context);
        out = whole;
    } else if (json.is_number()) {
        float number = 0;
        FieldTraits<float>::Load(number, json, context);
        out = number;
    } else if (json.is_string()) {
        out = json.get<std::string>();
    } else if (json.is_object() && json.size() == 1) {
        // {"object": "Path"} or {"KIND": "name"} for an asset of a kind ("sound": "click").
        const std::string& kind = json.begin().key();
        const nlohmann::json& name = json.begin().value();
        PlaceScope place(context, kind);
        if (!name.is_string()) {
            context.Error("expected a name, got " + Describe(name));
        } else if (kind == "object") {
            // The key "object" is taken here first, so it cannot serve as the name of an asset
            // kind.
            out = context.ResolveObject(name.get<std::string>());
        } else {
            out = context.ResolveAsset(kind, name.get<std::string>());
        }
    } else {
        context.Error(
            "expected a value (a number, true/false, a text, {\"object\": path} or "
            "{\"kind\": name}), got " +
            Describe(json));
    }
}

// References are passed through the map, so a value that points at a copied object or component
// points at its copy afterwards. Anything else is assigned as it is.
void FieldTraits<Value>::Copy(Value& t, const Value& s, const CopyMap& map) {
    if (const auto* o = std::get_if<Object*>(&s)) {
        t = map.Map(*o);
    } else if (const auto* c = std::get_if<Component*>(&s)) {
        t = map.Map(*c);
    } else {
        t = s;
    }
}

void FieldTraits<Object*>::Load(Object*& out, const nlohmann::json& json, LoadContext& context) {
    // Null and the empty text both clear the reference without an error. Format writes "" for a
    // null object, so that text loads back as null.
    if (json.is_null() || (json.is_string() && json.get<std::string>().empty())) {
        out = nullptr;
        return;
    }
    if (!json.is_string()) {
        context.Error("expected the path of an object, got " + Describe(json));
        return;
    }
    out = context.ResolveObject(json.get<std::string>());
}

std::string FieldTraits<Object*>::Format(Object* v) {
    return v ? v->Path() : "";
}

namespace detail {

// The JSON names an object, not a component; the first component on it that matches, in the
// object's own order, is taken. With two of the same type on one object, the second cannot be
// reached this way.
Component* LoadComponentReference(const nlohmann::json& json, LoadContext& context,
                                  std::string_view typeName, bool (*matches)(const Component&)) {
    Object* object = nullptr;
    FieldTraits<Object*>::Load(object, json, context);
    if (object == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < object->componentCount(); ++i) {
        if (matches(*object->component(i))) {
            return object->component(i);
        }
    }
    // Reading the JSON as a string holds here, because a non-null object can only have come from
    // the string branch of the object loader.
    context.Error("the object " + json.get<std::string>() + " has no " + std::string(typeName));
    return nullptr;
}

std::string FormatComponent(const Component* component) {
    return component ? component->object().Path() : "";
}

// As with objects, null or an empty text means no asset and is not an error. The kind goes along
// to the resolver, so a name is looked up among assets of that kind.
const Asset* LoadAssetReference(const nlohmann::json& json, LoadContext& context,
                                std::string_view kind) {
    if (json.is_null() || (json.is_string() && json.get<std::string>().empty())) {
        return nullptr;
    }
    if (!json.is_string()) {
        context.Error("expected the name of a " + std::string(kind) + ", got " + Describe(json));
        return nullptr;
    }
    return context.ResolveAsset(kind, json.get<std::string>());
}

std::string FormatAsset(const Asset* asset) {
    return asset ? asset->name() : "";
}

}  // namespace detail

// Returns a reference, so there is no way to report a missing class to the caller: an unregistered
// type is logged and ends the program. Where a type may be absent, use ClassRegistry::Find, which
// returns null.
const ClassInfo& ClassInfoFor(Runtime& runtime, std::type_index type) {
    const ClassInfo* info = runtime.classes().Find(type);
    if (info == nullptr) {
        log::Error(std::string("a component class is used but not registered: ") + type.name());
        std::abort();
    }
    return *info;
}

}  // namespace platform
