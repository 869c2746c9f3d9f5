/*
 * Turns scene and template JSON into live objects in phases that share one Build. Objects and
 * components are created first, while component field values are only noted as pointers into the
 * JSON, so overrides can still replace them. Then the fields are read, which queues object
 * references and event hooks; those are resolved last, once all objects are built. Problems are
 * collected on the way and thrown together as one LoadError at the end. The JSON documents must
 * therefore stay in place until the build finishes. A template copy stays inactive until all
 * phases have passed.
 */
#include "platform/data/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

std::string LoadIssue::text() const {
    std::string t = file;
    if (!object.empty()) t += ": object '" + object + "'";
    if (!field.empty()) t += ": field '" + field + "'";
    return t + ": " + message;
}

namespace {
// Becomes the what() text of a LoadError. It prints at most 20 issues, one per line; with 25
// issues the last line reads "... and 5 more".
std::string joinIssues(const std::vector<LoadIssue>& issues) {
    constexpr std::size_t shown = 20;
    std::string text;
    for (std::size_t i = 0; i < issues.size() && i < shown; ++i) text += (i ? "\n" : "") + issues[i].text();
    if (issues.size() > shown) text += "\n... and " + std::to_string(issues.size() - shown) + " more";
    return text;
}

// Bounds that keep a bad file from exhausting the stack or the memory: how deep objects nest (counting
// through templates), how many templates may be open inside each other, and how many objects one load makes.
constexpr int maxObjectDepth = 64;
constexpr std::size_t maxTemplateChain = 16;
constexpr std::size_t maxObjectsPerLoad = 100000;
// Also what ends a circle of scenes based on each other, since base names, unlike template names,
// are not compared with those already open.
constexpr int maxBaseDepth = 16;

std::string nameOf(const json& object) {
    const auto name = object.find("name");
    return name != object.end() && name->is_string() ? name->get<std::string>() : "?";
}

// One build: every problem is collected, and the caller throws them together at the end.
class Build final : public ReadContext {
public:
    Build(Engine& engine, Scene& scene) : engine_(engine), scene_(scene), registry_(TypeRegistry::global()) {}

    // One file, or one use of a template, that values came from. Errors name its file and relative
    // paths start at its root, so each copy of a template needs a Doc of its own.
    struct Doc {
        std::string file;
        SceneObject* root = nullptr;  // set for templates: relative paths start there
    };

    // The reference stays valid while more documents are added, because a deque does not move its
    // elements when it grows at the end.
    const Doc& sceneDoc(const std::string& file) { return docs_.emplace_back(Doc{file}); }
    // A scene file's objects, after those of the scene it is based on (less the ones it leaves out).
    void buildDocument(const json& document, const std::string& file, int depth,
                       std::vector<std::pair<std::string, bool>>* leaveOut = nullptr);

    // Builds one object (and what it holds) `depth` levels below the scene roots.
    // `name` replaces the document's own name (a template's root takes the name of its use).
    SceneObject* buildObject(const json& j, Transform* parent, const Doc& doc, int depth, bool* activeOut = nullptr,
                             const std::string* name = nullptr);
    // Templates being copied, outermost first; a copy started at run time begins with its own.
    std::vector<std::string> templateChain;
    // These phases run once each, in this order, after the objects are built: reading the fields
    // fills refs_ and hooks_, which the next two work through.
    void readFields();
    void resolveReferences();
    void bindHooks();
    void finish() {
        if (!issues_.empty()) throw LoadError(std::move(issues_));
    }

    // ReadContext
    void error(const std::string& message) override {
        // Codecs do not know where their value came from, so the place is taken from at_ and
        // field; both must be set before a codec runs.
        issues_.push_back({at_.doc ? at_.doc->file : std::string(), at_.object, qualified(), message});
    }
    void deferReference(std::string path, std::function<std::string(SceneObject*)> assign) override {
        // at_ moves on to other fields before the path is resolved, so the place is copied with
        // it.
        refs_.push_back({std::move(path), std::move(assign), at_, qualified()});
    }
    void deferHook(EventHook& hook, const json& entries) override {
        hooks_.push_back({&hook, &entries, at_, qualified()});
    }
    Assets& assets() override { return engine_.assets(); }
    const Layers* layers() override { return &engine_.layers(); }

    void problem(const Doc& doc, const std::string& object, const std::string& fieldName, const std::string& message) {
        issues_.push_back({doc.file, object, fieldName, message});
    }

private:
    struct Where {
        const Doc* doc = nullptr;
        std::string object;
        std::string component;
    };
    // A value not yet read. `doc` is the file that gave the value, not the one that added the
    // component, because relative paths inside the value start from there.
    struct FieldSource {
        std::string name;
        const json* value;
        const Doc* doc;
    };
    struct PendingComponent {
        Component* component;
        const TypeInfo* type;
        SceneObject* object;
        std::vector<FieldSource> fields;  // the last value given for each field wins (template, then overrides)
        const Doc* doc;                   // where the component was added
    };
    struct PendingRef {
        std::string path;
        std::function<std::string(SceneObject*)> assign;
        Where where;
        std::string field;
    };
    struct PendingHook {
        EventHook* hook;
        const json* entries;
        Where where;
        std::string field;
    };

    std::string chainText() const {
        std::string text;
        for (const std::string& name : templateChain) text += (text.empty() ? "" : " -> ") + name;
        return text;
    }
    bool withinBounds(const Doc& doc, const std::string& path, int depth);
    void checkRequiredFields(const PendingComponent& pc);

    std::string qualified() const {
        if (at_.component.empty()) return field;
        return field.empty() ? at_.component : at_.component + "." + field;
    }
    void applyProperties(SceneObject& o, const json& j, const Doc& doc, bool fromTemplate, bool* activeOut, int depth);
    void readTransform(SceneObject& o, const json& j, const Doc& doc);
    void addComponents(SceneObject& o, const json& list, const Doc& doc);
    // Overrides of components inside `root` (a template copy), or of any object of the scene when null.
    void applyOverrides(SceneObject* root, const json& list, const Doc& doc);
    // An override's "children", built under the object it names.
    void addChildren(SceneObject& target, const json& entry, const Doc& doc);
    void setFieldSources(Component& c, const json& j, const Doc& doc, const std::string& objectPath);
    SceneObject* resolve(const std::string& path, const Doc& doc) const;
    SceneObject* survivorAt(SceneObject& object) const;
    // The object's first component whose registered type is `type` or derives from it.
    Component* firstOfType(const SceneObject& object, const TypeInfo* type) const;
    void bindEntry(EventHook& hook, const json& e, const Where& where, const std::string& fieldName);

    Engine& engine_;
    Scene& scene_;
    const TypeRegistry& registry_;
    std::vector<LoadIssue> issues_;
    std::deque<Doc> docs_;
    std::deque<json> baseDocuments_;  // field sources point into them until the build ends
    std::vector<PendingComponent> components_;
    // Holds positions, not pointers, because components_ moves its elements as it grows.
    std::unordered_map<Component*, std::size_t> componentIndex_;
    std::vector<PendingRef> refs_;
    std::vector<PendingHook> hooks_;
    Where at_;
    std::size_t objectCount_ = 0;
};

// Handles two kinds of entry. A plain object is created and gets its properties. A use of a
// template first builds the template's document by calling this method again, then lays the
// properties of the use over the result. Returns null when the object is refused; the problem is
// then already recorded, and the caller can go on with the next object.
SceneObject* Build::buildObject(const json& j, Transform* parent, const Doc& doc, int depth, bool* activeOut,
                                const std::string* name) {
    if (!j.is_object()) {
        problem(doc, parent ? parent->object().path() : "", "", std::string("expected an object, got ") + jsonKindName(j));
        return nullptr;
    }
    const std::string where = parent ? parent->object().path() + "/" : "";
    const std::string ownName = name ? *name : nameOf(j);
    if (!withinBounds(doc, where + ownName, depth)) return nullptr;
    if (auto t = j.find("template"); t != j.end()) {
        const std::string path = where + ownName;
        if (!t->is_string()) {
            problem(doc, path, "template", "expected a template name");
            return nullptr;
        }
        const std::string templateName = t->get<std::string>();
        if (std::find(templateChain.begin(), templateChain.end(), templateName) != templateChain.end()) {
            templateChain.push_back(templateName);
            problem(doc, path, "template", "template '" + templateName + "' uses itself: " + chainText());
            templateChain.pop_back();
            return nullptr;
        }
        if (templateChain.size() >= maxTemplateChain) {
            problem(doc, path, "template",
                    "templates nest deeper than " + std::to_string(maxTemplateChain) + ": " + chainText() + " -> " +
                        templateName);
            return nullptr;
        }
        AssetRef<Template> templ;
        try {
            // The asset cache keeps the template loaded after `templ` goes out of scope; the field
            // sources gathered below point into its document.
            templ = engine_.assets().get<Template>(templateName);
        } catch (const std::exception& e) {
            problem(doc, path, "template", e.what());
            return nullptr;
        }
        Doc& tdoc = docs_.emplace_back(Doc{templ->file.string()});
        templateChain.push_back(templateName);
        const auto useName = j.find("name");
        // The outermost name wins: if a scene uses Door as "Gate", and the root of Door is itself
        // a use of Panel, the object made from Panel ends up as "Gate". A use without a name of
        // its own passes on the one it was given, if any.
        const bool renamed = useName != j.end() && useName->is_string();
        SceneObject* o = buildObject(templ->document, parent, tdoc, depth, activeOut, renamed ? &ownName : name);
        templateChain.pop_back();
        if (!o) return nullptr;
        // Set only now because the object did not exist before; the relative paths that need it
        // are not resolved until all objects are built.
        tdoc.root = o;
        // Runs after the template's own properties, so the values of the use replace them, and
        // with `doc`, so its paths are resolved as in the file that contains the use.
        applyProperties(*o, j, doc, true, activeOut, depth);
        return o;
    }
    const auto nameKey = j.find("name");
    if (nameKey == j.end() || !nameKey->is_string()) {
        problem(doc, where + "?", "name", "every object needs a name (a string)");
        return nullptr;
    }
    const auto activeKey = j.find("active");
    // An object whose entry says "active": false is created inactive instead of being switched off
    // afterwards. With activeOut it is created inactive whatever the entry says, and the wanted
    // state is handed back instead.
    const bool startsActive = !activeOut && !(activeKey != j.end() && activeKey->is_boolean() && !activeKey->get<bool>());
    SceneObject& o = scene_.createObject(ownName, parent, startsActive);
    ++objectCount_;
    applyProperties(o, j, doc, false, activeOut, depth);
    return &o;
}

bool Build::withinBounds(const Doc& doc, const std::string& path, int depth) {
    if (objectCount_ > maxObjectsPerLoad) return false;  // reported once, when it was first passed
    std::string message;
    // Raising the count past the limit here makes later calls stop at the first test, so 100000
    // objects are built and a single message covers all the rest.
    if (objectCount_ == maxObjectsPerLoad) {
        ++objectCount_;
        message = "one load makes more than " + std::to_string(maxObjectsPerLoad) + " objects";
    } else if (depth >= maxObjectDepth) {
        message = "objects nest deeper than " + std::to_string(maxObjectDepth) + " levels";
    } else {
        return true;
    }
    if (!templateChain.empty()) message += " (inside templates " + chainText() + ")";
    problem(doc, path, "", message);
    return false;
}

// Applies the keys of one entry to an existing object. A template's root goes through here once
// for its own document and once more for each use around it, innermost first, and keys that a use
// leaves out keep what the template set.
void Build::applyProperties(SceneObject& o, const json& j, const Doc& doc, bool fromTemplate, bool* activeOut,
                            int depth) {
    // JSON object keys come in alphabetical order, not file order: "children" and "components" are
    // done before "overrides", which can therefore also reach what the same entry has just added.
    for (const auto& item : j.items()) {
        // Named rather than bound, so the lambda below can use them with every compiler.
        const std::string& key = item.key();
        const json& value = item.value();
        auto bad = [&](const std::string& message) { problem(doc, o.path(), key, message); };
        if (key == "name") {
            if (value.is_string()) o.setName(value.get<std::string>());
            else bad("expected string");
        } else if (key == "tag") {
            if (!value.is_string()) bad("expected string");
            else if (!engine_.project().knowsTag(value.get<std::string>())) bad("unknown tag " + value.dump());
            else o.setTag(value.get<std::string>());
        } else if (key == "layer") {
            int layer = value.is_number_integer() ? value.get<int>()
                        : value.is_string()       ? engine_.layers().nameToLayer(value.get<std::string>())
                                                  : -1;
            if (layer < 0 || layer > 31) bad("expected a layer number 0..31 or a layer name, got " + value.dump());
            else o.setLayer(layer);
        } else if (key == "active") {
            // With activeOut the state is only noted, and a use, applied later, overwrites what
            // its template noted. Otherwise the object is switched only if its state differs.
            if (!value.is_boolean()) bad("expected bool");
            else if (activeOut) *activeOut = value.get<bool>();
            else if (o.activeSelf() != value.get<bool>()) o.setActive(value.get<bool>());
        } else if (key == "transform") {
            readTransform(o, value, doc);
        } else if (key == "components") {
            addComponents(o, value, doc);
        } else if (key == "children") {
            if (!value.is_array()) {
                bad("expected a list of objects");
                continue;
            }
            for (auto& child : value) buildObject(child, &o.transform(), doc, depth + 1);
        } else if (key == "overrides" && fromTemplate) {
            applyOverrides(&o, value, doc);
        } else if (key != "template") {
            bad("unknown object key");
        }
    }
}

// Unlike component fields, the transform is read at once. Keys that are absent change nothing, so
// a use that gives only "position" keeps the template's rotation and scale.
void Build::readTransform(SceneObject& o, const json& j, const Doc& doc) {
    if (!j.is_object()) return problem(doc, o.path(), "transform", "expected an object");
    at_ = {&doc, o.path(), "Transform"};
    for (auto& [key, value] : j.items()) {
        field = key;
        Transform& t = o.transform();
        if (key == "position") {
            Vec3 p = t.localPosition();
            Codec<Vec3>::read(p, value, *this);
            t.setLocalPosition(p);
        } else if (key == "rotation") {
            Quat q = t.localRotation();
            Codec<Quat>::read(q, value, *this);
            t.setLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s = t.localScale();
            Codec<Vec3>::read(s, value, *this);
            t.setLocalScale(s);
        } else {
            error("unknown transform key");
        }
    }
    field.clear();
    at_ = {};
}

// Creates the components right away but only notes their fields, so that overrides can find the
// components and replace values before any is read. A bad entry is reported and skipped; the
// others are still added.
void Build::addComponents(SceneObject& o, const json& list, const Doc& doc) {
    if (!list.is_array()) return problem(doc, o.path(), "components", "expected a list of components");
    for (auto& c : list) {
        auto type = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type == c.end() || !type->is_string()) {
            problem(doc, o.path(), "components", "every component needs a \"type\" name");
            continue;
        }
        const std::string typeName = type->get<std::string>();
        const TypeInfo* info = registry_.find(typeName);
        if (!info) {
            problem(doc, o.path(), typeName, "unknown component type '" + typeName + "'");
            continue;
        }
        if (!info->create) {
            problem(doc, o.path(), typeName, "'" + typeName + "' is not a component that can be created");
            continue;
        }
        Component& comp = o.addComponent(info->create());
        componentIndex_[&comp] = components_.size();
        components_.push_back({&comp, info, &o, {}, &doc});
        setFieldSources(comp, c, doc, o.path());
    }
}

// Notes the fields of one entry, from the component's own data or from an override. The component
// must be in componentIndex_, or at() throws. If a template gives "speed": 3 and an override gives
// 5, only the 5 is kept and read.
void Build::setFieldSources(Component& c, const json& j, const Doc& doc, const std::string& objectPath) {
    PendingComponent& pc = components_[componentIndex_.at(&c)];
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const json& value = item.value();
        if (key == "type" || key == "object") continue;
        if (key == "enabled") {
            if (value.is_boolean()) c.setEnabled(value.get<bool>());
            else problem(doc, objectPath, pc.type->name + ".enabled", "expected bool");
            continue;
        }
        auto same = std::find_if(pc.fields.begin(), pc.fields.end(), [&](auto& f) { return f.name == key; });
        // The value is replaced as a whole, along with its file: an override of a list does not
        // add to the template's list.
        if (same != pc.fields.end()) *same = {key, &value, &doc};
        else pc.fields.push_back({key, &value, &doc});
    }
}

void Build::applyOverrides(SceneObject* root, const json& list, const Doc& doc) {
    const std::string at = root ? root->path() : "";
    if (!list.is_array()) return problem(doc, at, "overrides", "expected a list of overrides");
    for (auto& entry : list) {
        const bool addsChildren = entry.is_object() && entry.contains("children");
        const bool namesType = entry.is_object() && entry.contains("type");
        // The two flags being equal means the entry has both keys or neither, and both cases are
        // refused.
        if (!entry.is_object() || namesType == addsChildren || (namesType && !entry["type"].is_string())) {
            problem(doc, at, "overrides", "every override names a component \"type\" or adds \"children\"");
            continue;
        }
        SceneObject* target = root;
        // A missing path or "." means the template's root. In a scene file, where `root` is null,
        // both lead to the error further down.
        if (auto path = entry.find("object"); path != entry.end() && *path != ".") {
            target = nullptr;
            if (path->is_string()) {
                const std::string p = path->get<std::string>();
                if (!root) target = scene_.find(p);
                else if (Transform* t = root->transform().find(p)) target = &t->object();
            }
            if (!target) {
                problem(doc, at, "overrides", "no object " + path->dump() + (root ? " in this template" : " in this scene"));
                continue;
            }
        }
        if (!target) {
            problem(doc, at, "overrides", "an override in a scene file names its \"object\"");
            continue;
        }
        if (addsChildren) {
            addChildren(*target, entry, doc);
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* info = registry_.find(typeName);
        Component* found = firstOfType(*target, info);
        // The second test refuses components this build did not create, since they have no list of
        // fields to change.
        if (!found || !componentIndex_.count(found)) {
            problem(doc, target->path(), typeName, "override of a component the object does not have");
            continue;
        }
        setFieldSources(*found, entry, doc, target->path());
    }
}

// The children belong to the overriding file: references in them are resolved as in that file, not
// from the template they are added to.
void Build::addChildren(SceneObject& target, const json& entry, const Doc& doc) {
    for (auto& [key, value] : entry.items())
        if (key != "object" && key != "children") problem(doc, target.path(), key, "an override that adds children has no other keys");
    const json& children = entry["children"];
    if (!children.is_array()) return problem(doc, target.path(), "children", "expected a list of objects");
    for (auto& child : children) buildObject(child, &target.transform(), doc, 0);
}

// Builds in three steps: the base scene, then this file's objects, then its overrides, which can
// thus change objects of either. When this file is itself a base, `leaveOut` holds the names its
// user does not want, each with a flag set once it has matched.
void Build::buildDocument(const json& document, const std::string& file, int depth,
                          std::vector<std::pair<std::string, bool>>* leaveOut) {
    const Doc& doc = sceneDoc(file);
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        return problem(doc, "", "objects", "a scene file is an object with an \"objects\" list");
    for (auto& [key, value] : document.items())
        if (key != "objects" && key != "base" && key != "without" && key != "overrides")
            problem(doc, "", key, "unknown scene key");
    if (auto base = document.find("base"); base != document.end()) {
        if (!base->is_string()) return problem(doc, "", "base", "expected the name of a scene");
        if (depth >= maxBaseDepth) return problem(doc, "", "base", "scenes are based on each other too deeply");
        std::vector<std::pair<std::string, bool>> without;
        if (auto w = document.find("without"); w != document.end()) {
            if (!w->is_array()) return problem(doc, "", "without", "expected a list of object names");
            for (auto& name : *w) {
                if (name.is_string()) without.emplace_back(name.get<std::string>(), false);
                else problem(doc, "", "without", "expected an object name, got " + name.dump());
            }
        }
        // The base name is taken relative to this file: "levels/hard.json" with base "normal"
        // reads "levels/normal.json".
        const std::string baseFile =
            (std::filesystem::path(file).parent_path() / (base->get<std::string>() + ".json")).string();
        try {
            buildDocument(baseDocuments_.emplace_back(readJsonFile(baseFile)), baseFile, depth + 1, &without);
        } catch (const std::runtime_error& e) {
            problem(doc, "", "base", e.what());
        }
        for (auto& [name, found] : without)
            if (!found) problem(doc, "", "without", "the base scene has no top-level object '" + name + "'");
    } else if (document.contains("without")) {
        problem(doc, "", "without", "only a scene with a \"base\" can leave objects out");
    }
    for (auto& o : document["objects"]) {
        if (leaveOut && o.is_object() && o.contains("name")) {
            auto skip = std::find_if(leaveOut->begin(), leaveOut->end(), [&](auto& w) { return o["name"] == w.first; });
            if (skip != leaveOut->end()) {
                skip->second = true;
                continue;
            }
        }
        buildObject(o, nullptr, doc, 0);
    }
    if (auto overrides = document.find("overrides"); overrides != document.end()) applyOverrides(nullptr, *overrides, doc);
}

// Decodes the last value noted for each field, in the order the components were made. References
// and hooks met here are only queued.
void Build::readFields() {
    for (auto& pc : components_) {
        for (auto& f : pc.fields) {
            at_ = {f.doc, pc.object->path(), pc.type->name};
            field = f.name;
            auto [info, owner] = pc.type->findField(f.name);
            if (!info) {
                error("unknown field of " + pc.type->name);
                continue;
            }
            info->read(owner->self(*pc.component), *f.value, *this);
        }
        checkRequiredFields(pc);
    }
    field.clear();
    at_ = {};
}

// Walks from the component's type up through its bases. Only the last value counts and null is the
// same as none, so an override with null makes a field count as unset even if the template filled
// it.
void Build::checkRequiredFields(const PendingComponent& pc) {
    for (const TypeInfo* type = pc.type; type; type = type->base)
        for (const FieldInfo& info : type->fields) {
            if (!info.required) continue;
            auto given = std::find_if(pc.fields.begin(), pc.fields.end(), [&](auto& f) { return f.name == info.name; });
            if (given != pc.fields.end() && !given->value->is_null()) continue;
            problem(*pc.doc, pc.object->path(), pc.type->name + "." + info.name, "required field is not set");
        }
}

// A path has three forms: "/Hud/Map" starts at the scene's roots, even inside a template; "." is
// the root of the template copy; "Door/Handle" starts at that root, or at the scene when the
// document is not a template.
SceneObject* Build::resolve(const std::string& path, const Doc& doc) const {
    SceneObject* found = nullptr;
    if (!path.empty() && path[0] == '/') {
        found = scene_.find(std::string_view(path).substr(1));
    } else if (doc.root) {
        Transform* t = path == "." ? &doc.root->transform() : doc.root->transform().find(path);
        found = t ? &t->object() : nullptr;
    } else {
        found = scene_.find(path);
    }
    return found ? survivorAt(*found) : nullptr;
}

// An object that lives on from an earlier scene stands for the new scene's copy at the same path: that copy
// is the duplicate of a persistent singleton (the audio controller, the ads), which destroys itself before
// its second frame, and a reference or hook bound to it would go dead with it.
SceneObject* Build::survivorAt(SceneObject& object) const {
    Scene& survivors = engine_.persistentScene();
    if (&object.scene() == &survivors) return &object;
    const Transform* root = &object.transform();
    while (root->parent()) root = root->parent();
    const std::string& rootName = root->object().name();
    // A cheap test first: if no surviving root has this name, there can be no survivor at the same
    // path, and the path search is skipped.
    if (std::none_of(survivors.roots().begin(), survivors.roots().end(), [&](auto& r) { return r->name() == rootName; }))
        return &object;
    SceneObject* survivor = survivors.find(object.path());
    return survivor ? survivor : &object;
}

Component* Build::firstOfType(const SceneObject& object, const TypeInfo* type) const {
    if (!type) return nullptr;
    // The lookup uses the component's runtime class; a component whose own class is not registered
    // is passed over, even if a base of it is.
    for (auto& c : object.components())
        if (const TypeInfo* ct = registry_.find(typeid(*c)); ct && ct->isA(*type)) return c.get();
    return nullptr;
}

void Build::resolveReferences() {
    for (auto& r : refs_) {
        SceneObject* o = resolve(r.path, *r.where.doc);
        std::string problemText = o ? r.assign(o) : "no object at path '" + r.path + "'";
        if (!problemText.empty()) issues_.push_back({r.where.doc->file, r.where.object, r.field, problemText});
    }
}

void Build::bindHooks() {
    for (auto& h : hooks_)
        for (std::size_t i = 0; i < h.entries->size(); ++i)
            bindEntry(*h.hook, (*h.entries)[i], h.where, h.field + "[" + std::to_string(i) + "]");
}

void Build::bindEntry(EventHook& hook, const json& e, const Where& where, const std::string& fieldName) {
    auto bad = [&](const std::string& message) { issues_.push_back({where.doc->file, where.object, fieldName, message}); };
    if (!e.is_object()) return bad("expected a hook entry object");
    for (auto& [key, value] : e.items())
        if (key != "target" && key != "component" && key != "operation" && key != "argument")
            return bad("unknown hook entry key '" + key + "'");
    if (!e.contains("target") || !e["target"].is_string() || !e.contains("component") || !e["component"].is_string() ||
        !e.contains("operation") || !e["operation"].is_string())
        return bad("a hook entry needs \"target\", \"component\" and \"operation\" strings");
    const std::string targetPath = e["target"], typeName = e["component"], opName = e["operation"];
    SceneObject* target = resolve(targetPath, *where.doc);
    if (!target) return bad("no object at path '" + targetPath + "'");
    const TypeInfo* type = registry_.find(typeName);
    if (!type) return bad("unknown component type '" + typeName + "'");
    Component* component = firstOfType(*target, type);
    if (!component) return bad("object '" + target->path() + "' has no " + typeName);
    // Looked up on the type the entry names, not on the component found: if the entry names a base
    // type, operations known only to the derived type are not available.
    const OperationInfo* op = type->findOperation(opName);
    if (!op) return bad(typeName + " has no bindable operation '" + opName + "'");

    HookArgument argument;
    if (auto a = e.find("argument"); a != e.end()) {
        // Types are matched strictly, with one exception: a Float accepts a whole number such as
        // 2, while an Int refuses 2.0.
        switch (op->arg) {
            case ArgKind::None: return bad(typeName + "." + opName + " takes no argument");
            case ArgKind::Bool:
                if (!a->is_boolean()) return bad(typeName + "." + opName + " takes a bool");
                argument = a->get<bool>();
                break;
            case ArgKind::Int:
                if (!a->is_number_integer()) return bad(typeName + "." + opName + " takes an int");
                argument = a->get<int>();
                break;
            case ArgKind::Float:
                if (!a->is_number()) return bad(typeName + "." + opName + " takes a float");
                argument = a->get<float>();
                break;
            case ArgKind::String:
                if (!a->is_string()) return bad(typeName + "." + opName + " takes a string");
                argument = a->get<std::string>();
                break;
            case ArgKind::Reference: {
                if (a->is_null()) {
                    argument = Ref<SceneObject>();
                    break;
                }
                if (!a->is_string()) return bad(typeName + "." + opName + " takes a path to an object");
                SceneObject* o = resolve(a->get<std::string>(), *where.doc);
                if (!o) return bad("no object at path '" + a->get<std::string>() + "'");
                argument = Ref<SceneObject>(o);
                break;
            }
        }
    } else {
        // Without an argument an operation gets the type's neutral value, as an unset editor field would.
        switch (op->arg) {
            case ArgKind::None: break;
            case ArgKind::Bool: argument = false; break;
            case ArgKind::Int: argument = 0; break;
            case ArgKind::Float: argument = 0.0f; break;
            case ArgKind::String: argument = std::string(); break;
            case ArgKind::Reference: argument = Ref<SceneObject>(); break;
        }
    }
    // The operation's own check comes after the type tests and also sees the neutral values, so an
    // entry without an argument can be refused here too.
    if (std::string p = op->check(argument); !p.empty()) return bad(typeName + "." + opName + " " + p);
    hook.addEntry({Ref<Component>(component), op, std::move(argument)});
}

}  // namespace

// The base class is initialised before the member, so the text is made while `issues` is still
// whole and only then is the list moved.
LoadError::LoadError(std::vector<LoadIssue> issues) : std::runtime_error(joinIssues(issues)), issues_(std::move(issues)) {}

json SceneLoader::readFile(const std::filesystem::path& file) {
    try {
        return readJsonFile(file);
    } catch (const std::runtime_error& e) {
        const std::string prefix = file.string() + ": ";
        std::string message = e.what();
        if (message.rfind(prefix, 0) == 0) message = message.substr(prefix.size());
        throw LoadError({{file.string(), "", "", message}});
    }
}

// `document` must live until this returns. Objects made before a problem was found stay in `scene`
// when LoadError is thrown.
void SceneLoader::buildScene(const json& document, const std::string& file, Scene& scene) {
    Build build(engine_, scene);
    build.buildDocument(document, file, 0);
    build.readFields();
    build.resolveReferences();
    build.bindHooks();
    build.finish();
}

// Builds one copy of a template and returns it complete, or destroys the partial copy and throws
// LoadError. Position and rotation are optional and replace those of the template.
SceneObject& SceneLoader::instantiate(const Template& templ, Scene& scene, Transform* parent, const Vec3* position,
                                      const Quat* rotation) {
    Build build(engine_, scene);
    const Build::Doc& doc = build.sceneDoc(templ.file.string());
    bool active = true;
    // The copy is built under an inactive root so nothing comes to life before every phase has passed.
    int depth = 0;
    // Counts the levels above the copy, so the nesting limit covers the parents too: under a
    // parent that is a scene root the copy starts at level 1.
    for (Transform* t = parent; t; t = t->parent()) ++depth;
    // Without its own name in the chain, a template that uses itself would be copied once more
    // before the circle was noticed.
    build.templateChain.push_back(templ.name);
    SceneObject* root = build.buildObject(templ.document, parent, doc, depth, &active);
    if (root) const_cast<Build::Doc&>(doc).root = root;
    build.readFields();
    build.resolveReferences();
    build.bindHooks();
    // A null root has always recorded a problem, so finish() throws and the code after this block
    // can rely on `root`.
    try {
        build.finish();
    } catch (...) {
        if (root) engine_.destroyImmediate(*root);
        throw;
    }
    if (position) root->transform().setPosition(*position);
    if (rotation) root->transform().setRotation(*rotation);
    // Written directly rather than through setActive(); the single hierarchyChanged() call then
    // lets the engine act on the finished copy, already in its final place.
    root->activeSelf_ = active;
    engine_.hierarchyChanged(*root);
    return *root;
}

}  // namespace engine
