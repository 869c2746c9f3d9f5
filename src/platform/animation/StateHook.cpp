/*
 * Looks up hook types by name and builds hooks from JSON entries. Each key is matched to a
 * described field, whose reader writes into the new hook and reports trouble through a context
 * that collects messages instead of throwing.
 */
#include "platform/animation/StateHook.h"

namespace engine {

namespace {

// Field reading for hooks: plain values and assets only, since a controller asset has no scene to point into.
class HookReadContext : public ReadContext {
public:
    HookReadContext(Assets& assets, std::vector<std::string>& problems) : assets_(assets), problems_(problems) {}
    // Relies on `field` being set to the current key before each read.
    void error(const std::string& message) override { problems_.push_back(field + ": " + message); }
    void deferReference(std::string, std::function<std::string(SceneObject*)>) override {
        error("state hooks cannot refer to scene objects");
    }
    void deferHook(EventHook&, const json&) override { error("state hooks cannot hold event hooks"); }
    Assets& assets() override { return assets_; }

private:
    Assets& assets_;
    std::vector<std::string>& problems_;
};

}  // namespace

StateHookTypes& StateHookTypes::global() {
    static StateHookTypes types;
    return types;
}

const StateHookTypes::Type* StateHookTypes::find(std::string_view name) const {
    // Types are held by pointer, so a result stays valid when later registrations grow the vector.
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

std::unique_ptr<StateHook> makeStateHook(const StateHookTypes::Type& type, const nlohmann::json& entry, Assets& assets,
                                         std::vector<std::string>& problems) {
    // Fields that the entry leaves out keep the values set by the type's default construction.
    std::unique_ptr<StateHook> hook = type.create();
    HookReadContext ctx(assets, problems);
    for (auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        ctx.field = key;
        // A bad key does not stop the loop, and the hook is returned even then, so callers must
        // check `problems`.
        const FieldInfo* f = type.fields.findField(key).first;
        if (!f)
            ctx.error("unknown field of " + type.name);
        else
            f->read(type.self(*hook), value, ctx);
    }
    return hook;
}

}  // namespace engine
