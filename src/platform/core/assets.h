#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace platform {

class Object;
class Runtime;

// Something a scene refers to by name: a picture, a sound clip, a template, a text resource.
class Asset {
  public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }
    virtual std::string_view kind() const = 0;

  private:
    std::string name_;
};

// A template object, read from assets/templates/NAME.json. Its objects never run: they sit under a
// hidden holder and are only ever copied (Runtime::Instantiate).
class Template : public Asset {
  public:
    static constexpr std::string_view kKind = "template";
    Template(std::string name, std::unique_ptr<Object> holder);
    ~Template() override;
    std::string_view kind() const override { return kKind; }
    const Object& root() const;
    Object& root();

  private:
    std::unique_ptr<Object> holder_;
};

// Assets by kind and name, made on first use by the loader of their kind. Code that draws its own
// pictures adds them directly.
class Assets {
  public:
    // Makes the asset NAME of a kind; on failure returns nullptr and says why in error.
    using Loader =
        std::function<std::unique_ptr<Asset>(Assets&, std::string_view name, std::string& error)>;

    // Names longer than this are refused, as are empty names and names with a folder, ".." or a
    // control character: no loader sees them. Well below the file system's limit, with room for
    // a kind's extension.
    static constexpr size_t kLongestName = 200;

    Assets(Runtime& runtime, std::filesystem::path root);
    ~Assets();

    Runtime& runtime() const { return runtime_; }
    const std::filesystem::path& root() const { return root_; }
    void RegisterKind(std::string kind, Loader loader);
    bool HasKind(std::string_view kind) const;

    // The asset, made now if need be; nullptr with a reason when there is none of that name. A
    // loader's reason names the file and the place in it.
    const Asset* Find(std::string_view kind, std::string_view name, std::string* error = nullptr);
    template <class T>
    const T* Find(std::string_view name, std::string* error = nullptr) {
        return dynamic_cast<const T*>(Find(T::kKind, name, error));
    }
    // The asset if it is already made; never loads (the background loader asks before it adds
    // what it prepared, so that nothing already in use is replaced).
    const Asset* Loaded(std::string_view kind, std::string_view name) const;
    // Adds an asset made by code; replaces one of the same kind and name.
    const Asset* Add(std::unique_ptr<Asset> asset);
    // Drops a made asset, so that the next Find reads its file again (a tool that rewrites a file
    // between loads). Nothing may still point at it.
    void Forget(std::string_view kind, std::string_view name);
    // The names of the files of a kind's folder (for a test that loads every scene and template).
    std::vector<std::string> ListFiles(std::string_view folder, std::string_view extension) const;

  private:
    Runtime& runtime_;
    std::filesystem::path root_;
    std::map<std::string, Loader, std::less<>> loaders_;
    std::map<std::string, std::map<std::string, std::unique_ptr<Asset>, std::less<>>, std::less<>>
        assets_;
    std::set<std::string, std::less<>> loading_;  // kind/name being made: catches cycles
};

}  // namespace platform
