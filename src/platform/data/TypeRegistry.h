/*
 * Turns registered C++ types into tables of functions that can be called without knowing the type.
 * TypeRegistry::add stores a TypeInfo and passes a TypeBuilder to the type's describe(), which
 * wraps member pointers in FieldInfo and OperationInfo. A field's read function calls the Codec of
 * its member type, which writes the value, reports an error to the ReadContext, or leaves
 * references and hooks with it for later. Hashing uses the same tables through hashField. Bases
 * and labels are looked up while describe() runs, so bases, enums and referenced types need
 * registering before their users.
 */
#pragma once
// The type registry: every component type registers once its name, its fields and its bindable
// operations. Scene loading, hook binding and tests find everything by name through it.
//
//   struct Door : Component {
//       float speed = 1; Ref<Transform> hinge; EventHook onOpened;
//       void Open(); void SetLocked(bool);
//       static void describe(TypeBuilder<Door>& t) {
//           t.field("speed", &Door::speed).field("hinge", &Door::hinge).field("onOpened", &Door::onOpened)
//            .op("Open", &Door::Open).op("SetLocked", &Door::SetLocked);
//       }
//   };
//   registry.add<Door>("Door");
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Math.h"
#include "platform/core/Project.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"

namespace engine {

using json = nlohmann::json;
class ReadContext;
template <class T>
class TypeBuilder;

// FNV-1a over the bytes of a run's state, for checking that two runs went the same way.
class StateHasher {
public:
    // Each byte is mixed in before the multiply, so order counts. Zero bytes of input leave the
    // value as it was, which means an empty string adds nothing.
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    template <class T>
    void add(const T& plain) {
        // The raw bytes of the object are hashed, so T must have no padding, whose content may
        // differ between equal values. A pointer would pass this test too, but would add its
        // address, which changes from run to run.
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&plain, sizeof plain);
    }
    std::uint64_t value() const { return value_; }

private:
    // The 64-bit FNV-1a starting value, and so the result when nothing has been added.
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// Adds a field's value to a state hash: numbers, flags, text, vectors, rotations, enums and lists of them.
// Other kinds (references, assets, hooks, structs) are left out.
template <class M>
void hashField(StateHasher& h, const M& value) {
    // These tests want the exact type. A type that no branch takes compiles to an empty function,
    // so a new kind of field stays out of the hash until it is added here.
    if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, int> || std::is_same_v<M, float> || std::is_enum_v<M> ||
                  std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec4> ||
                  std::is_same_v<M, Quat>) {
        h.add(value);
    } else if constexpr (std::is_same_v<M, std::string>) {
        h.bytes(value.data(), value.size());
    } else if constexpr (requires { value.size(); value.begin(); }) {
        // Recurses, so a list of lists goes in element by element, and elements of a kind left out
        // above add nothing.
        for (const auto& element : value) hashField(h, element);
    }
}

// One field with its member type hidden behind two functions. Both cast the owner pointer straight
// back to the type whose describe() added the field, so the caller must pass the address of
// exactly that part of the object, as TypeInfo::self returns it.
struct FieldInfo {
    std::string name;
    std::string typeLabel;
    std::function<void(void* owner, const json& value, ReadContext& ctx)> read;
    std::function<void(const void* owner, StateHasher& h)> hash;
    bool required = false;  // a scene or template that leaves it out (or null) does not load
};

// A new kind needs a case in OperationInfo::check and a branch in TypeBuilder::op.
enum class ArgKind { None, Bool, Int, Float, String, Reference };

// A method that a hook can call by name. Run check() before call: call takes the argument out with
// std::get, which throws when the argument holds another kind.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Used in messages: "bool", "int" and so on, or for a reference the name of the type wanted.
    std::string argLabel;
    std::function<void(Component&, const HookArgument&)> call;
    // For reference arguments: whether the object can supply the argument (it has the component).
    std::function<bool(SceneObject&)> accepts;
    // "" when `argument` fits this operation, otherwise what is wrong.
    std::string check(const HookArgument& argument) const;
};

// What is known of one type. The entries form a chain through base, which the lookups below walk
// from the derived type upwards.
struct TypeInfo {
    TypeInfo(std::string typeName, std::type_index typeIndex) : name(std::move(typeName)), type(typeIndex) {}
    std::string name;
    std::type_index type;
    // Null when describe() names no base, or when that base was not registered at the time.
    const TypeInfo* base = nullptr;
    // Also empty for a component that is abstract or has no default constructor, so test it before
    // calling.
    std::function<std::unique_ptr<Component>()> create;  // set for component types only
    // Empty for plain structs. With several base classes the wanted part may lie at another
    // address than the Component, and the cast inside makes that adjustment before the type is
    // lost in a void pointer.
    std::function<void*(Component&)> self;                // the component as this type
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    // A field of this type or of a base, with the type that declares it.
    std::pair<const FieldInfo*, const TypeInfo*> findField(std::string_view field) const;
    // No declaring type is needed here, unlike findField, since an operation's call casts from
    // Component& by itself.
    const OperationInfo* findOperation(std::string_view operation) const;
    bool isA(const TypeInfo& other) const;
};

// Names and numbers of an enum, searched from the front, so the first entry with a matching name
// counts.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};

// Owns the TypeInfo entries through types_, with the two maps pointing into it. Entries are not
// removed, so a pointer from find stays good as long as the registry.
class TypeRegistry {
public:
    static TypeRegistry& global();

    // Registering a type a second time returns the existing entry and ignores the new name.
    template <class T> TypeInfo& add(std::string name);
    template <class E> void addEnum(std::string name, std::vector<std::pair<std::string, int>> values);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;
    // The registered name of a type, or its compiler name when unregistered.
    std::string_view nameOf(std::type_index type) const;
    // In order of registration, which puts bases ahead of derived types when they are added in
    // that order.
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
    // Mutable so that the const nameOf can fill it on first use.
    mutable std::unordered_map<std::type_index, std::string> unregisteredNames_;
};

// ---- reading values: where errors go and what waits for later phases ----

class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Records a problem at the current field.
    virtual void error(const std::string& message) = 0;
    // Resolves `path` once every object exists; `assign` returns "" or what is wrong with the object.
    virtual void deferReference(std::string path, std::function<std::string(SceneObject*)> assign) = 0;
    // Binding waits until the objects named in the entries exist, so the hook has to stay at its
    // address until then.
    virtual void deferHook(EventHook& hook, const json& entries) = 0;
    virtual Assets& assets() = 0;
    // The project's layer names, where the reader knows them (scene files do).
    virtual const Layers* layers() { return nullptr; }
    // The field being read, for messages ("goals[2]").
    std::string field;
};

const char* jsonKindName(const json& v);

// Declared without a body, so a field whose type has no codec fails to compile instead of failing
// during loading. The second parameter gives the enable_if versions below a place for their
// condition.
template <class T, class = void>
struct Codec;

// The describe() must accept TypeBuilder<T> itself. One inherited from a base that takes the
// base's builder does not count.
template <class T>
concept Described = requires(TypeBuilder<T>& b) { T::describe(b); };

// A plain struct read from a JSON object through its own describe().
template <class T>
struct StructCodec;

// The pattern for the codecs here: label() names the type for messages, and read() either fills
// out or reports to ctx. This one takes true and false but not 0 or 1.
template <>
struct Codec<bool> {
    static std::string label() { return "bool"; }
    static void read(bool& out, const json& v, ReadContext& ctx) {
        if (!v.is_boolean()) return ctx.error(std::string("expected bool, got ") + jsonKindName(v));
        out = v.get<bool>();
    }
};

// Whole numbers alone: 5.0 is a float in JSON and is refused.
template <>
struct Codec<int> {
    static std::string label() { return "int"; }
    static void read(int& out, const json& v, ReadContext& ctx);
};

// Takes integers as well, so 3 reads as 3.0.
template <>
struct Codec<float> {
    static std::string label() { return "float"; }
    static void read(float& out, const json& v, ReadContext& ctx) {
        if (!v.is_number()) return ctx.error(std::string("expected float, got ") + jsonKindName(v));
        out = v.get<float>();
    }
};

template <>
struct Codec<std::string> {
    static std::string label() { return "string"; }
    static void read(std::string& out, const json& v, ReadContext& ctx) {
        if (!v.is_string()) return ctx.error(std::string("expected string, got ") + jsonKindName(v));
        out = v.get<std::string>();
    }
};

// Wants a list of exactly n numbers, and out must have room for n floats in a row.
void readFloats(float* out, int n, const json& v, ReadContext& ctx, const char* label);

// The vector codecs pass the address of x and write on from there, which relies on the members
// being consecutive floats in the order x, y, z, w.
template <>
struct Codec<Vec2> {
    static std::string label() { return "vector2"; }
    static void read(Vec2& out, const json& v, ReadContext& ctx) { readFloats(&out.x, 2, v, ctx, "vector2"); }
};
template <>
struct Codec<Vec3> {
    static std::string label() { return "vector3"; }
    static void read(Vec3& out, const json& v, ReadContext& ctx) { readFloats(&out.x, 3, v, ctx, "vector3"); }
};
template <>
struct Codec<Vec4> {
    static std::string label() { return "vector4"; }
    static void read(Vec4& out, const json& v, ReadContext& ctx) { readFloats(&out.x, 4, v, ctx, "vector4"); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quat> {
    static std::string label() { return "rotation"; }
    static void read(Quat& out, const json& v, ReadContext& ctx) {
        // Zeroed because readFloats returns normally after reporting an error, and the conversion
        // below still runs.
        Vec3 e{};
        readFloats(&e.x, 3, v, ctx, "rotation (Euler angles)");
        out = math::euler(e);
    }
};
// Colours: [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
    static std::string label() { return "colour"; }
    static void read(Color& out, const json& v, ReadContext& ctx);
};

// Layer masks: a bit pattern as an integer, or a list of layer names and numbers.
template <>
struct Codec<LayerMask> {
    static std::string label() { return "layer mask"; }
    static void read(LayerMask& out, const json& v, ReadContext& ctx);
};

// Accepts a number or a name. Numbers are cast as they are and need no addEnum, while names can be
// matched only against a registered enum.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string label() {
        const EnumInfo* e = TypeRegistry::global().findEnum(typeid(E));
        return e ? e->name : "enum";
    }
    static void read(E& out, const json& v, ReadContext& ctx) {
        const EnumInfo* e = TypeRegistry::global().findEnum(typeid(E));
        if (v.is_number_integer()) {
            out = static_cast<E>(v.get<int>());
            return;
        }
        if (v.is_string() && e)
            for (auto& [name, value] : e->values)
                if (name == v.get<std::string>()) {
                    out = static_cast<E>(value);
                    return;
                }
        // Reached by an unknown name, by any name when the enum is not registered, and by other
        // kinds of value.
        ctx.error("expected a value of " + label() + ", got " + v.dump());
    }
};

// Reading happens in two steps, as the object named by the path may not have been built yet: the
// path is noted now and the reference is filled in by the deferred function.
template <class T>
struct Codec<Ref<T>> {
    static std::string label() {
        if constexpr (std::is_same_v<T, SceneObject>)
            return "object reference";
        else
            return "reference to " + std::string(TypeRegistry::global().nameOf(typeid(T)));
    }
    static void read(Ref<T>& out, const json& v, ReadContext& ctx) {
        if (v.is_null()) return out.reset();
        if (!v.is_string()) return ctx.error("expected a path string or null for " + label() + ", got " + jsonKindName(v));
        // The deferred function keeps this address, so the component or list holding the reference
        // must not move or be destroyed before references are resolved.
        Ref<T>* target = &out;
        ctx.deferReference(v.get<std::string>(), [target](SceneObject* o) -> std::string {
            if constexpr (std::is_same_v<T, SceneObject>) {
                target->reset(o);
            } else {
                // The path names an object, and the component is picked by the field's type, so
                // the JSON does not mention it.
                T* c = o->getComponent<T>();
                if (!c) return "object '" + o->path() + "' has no " + std::string(TypeRegistry::global().nameOf(typeid(T)));
                target->reset(c);
            }
            return {};
        });
    }
};

// Unlike object references, assets are fetched at once, since they do not depend on the scene's
// objects.
template <class T>
struct Codec<AssetRef<T>> {
    static std::string label() { return "asset"; }
    static void read(AssetRef<T>& out, const json& v, ReadContext& ctx) {
        if (v.is_null()) return out.reset();
        if (!v.is_string()) return ctx.error(std::string("expected an asset name or null, got ") + jsonKindName(v));
        try {
            // When get throws, the assignment does not take place, so the field keeps its earlier
            // value and the reason becomes an error at this field.
            out = ctx.assets().template get<T>(v.get<std::string>());
        } catch (const std::exception& e) {
            ctx.error(e.what());
        }
    }
};

// The JSON list replaces the default list as a whole. T cannot be bool, because std::vector<bool>
// has no bool elements for a reference to bind to.
template <class T>
struct Codec<std::vector<T>> {
    static std::string label() { return "list of " + Codec<T>::label(); }
    static void read(std::vector<T>& out, const json& v, ReadContext& ctx) {
        if (!v.is_array()) return ctx.error("expected " + label() + ", got " + jsonKindName(v));
        // Dropping the old elements first makes each one start from its defaults. Otherwise a
        // struct element that leaves out a key would keep the value of the element it replaces.
        out.clear();
        out.resize(v.size());  // sized once: deferred references point into the elements
        const std::string field = ctx.field;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Builds the place for messages step by step: "goals" becomes "goals[2]", and a struct
            // inside makes it "goals[2].speed".
            ctx.field = field + "[" + std::to_string(i) + "]";
            Codec<T>::read(out[i], v[i], ctx);
        }
        // Put back so that a later error is not blamed on the last element.
        ctx.field = field;
    }
};

// The length must be exactly N, so a shorter list is an error and does not leave the rest at their
// defaults.
template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static std::string label() { return "array of " + std::to_string(N) + " " + Codec<T>::label(); }
    static void read(std::array<T, N>& out, const json& v, ReadContext& ctx) {
        if (!v.is_array() || v.size() != N) return ctx.error("expected " + label() + ", got " + v.dump());
        const std::string field = ctx.field;
        for (std::size_t i = 0; i < N; ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            Codec<T>::read(out[i], v[i], ctx);
        }
        ctx.field = field;
    }
};

// Checks no more than that the value is a list. The targets and operations inside can be looked up
// once the objects exist.
template <>
struct Codec<EventHook> {
    static std::string label() { return "hook"; }
    static void read(EventHook& out, const json& v, ReadContext& ctx) {
        if (!v.is_array()) return ctx.error(std::string("expected a list of hook entries, got ") + jsonKindName(v));
        ctx.deferHook(out, v);
    }
};

// ---- registration ----

template <class T>
class TypeBuilder {
public:
    // Works directly on the registry's entry, so each call below takes effect at once.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        // Looked up at this moment and in the global registry. If B is missing there, the link
        // stays null and B's fields and operations cannot be found through T.
        info_.base = TypeRegistry::global().find(typeid(B));
        return *this;
    }

    // `member` may belong to a base of T that is not registered itself.
    template <class M, class Owner>
    TypeBuilder& field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        // The label is worked out once, here. An enum registered later would still show as "enum"
        // in this field's typeLabel.
        info_.fields.push_back({std::move(name), Codec<M>::label(),
                                [member](void* owner, const json& v, ReadContext& ctx) {
                                    Codec<M>::read(static_cast<T*>(owner)->*member, v, ctx);
                                },
                                [member](const void* owner, StateHasher& h) {
                                    hashField(h, static_cast<const T*>(owner)->*member);
                                }});
        return *this;
    }

    // Marks the field declared last as one every scene must set.
    TypeBuilder& required() {
        // Must follow a field() call, since it marks the last entry of the list, as in
        // t.field("hinge", &Door::hinge).required().
        info_.fields.back().required = true;
        return *this;
    }

    template <class Owner>
    TypeBuilder& op(std::string name, void (Owner::*fn)()) {
        static_assert(std::is_base_of_v<Owner, T>);
        OperationInfo o;
        o.name = std::move(name);
        o.argLabel = "none";
        // The cast is unchecked, so the component handed in must really be a T, which holds when
        // the operation was found through that component's own type.
        o.call = [fn](Component& c, const HookArgument&) { (static_cast<T&>(c).*fn)(); };
        info_.operations.push_back(std::move(o));
        return *this;
    }

    template <class A, class Owner>
    TypeBuilder& op(std::string name, void (Owner::*fn)(A)) {
        static_assert(std::is_base_of_v<Owner, T>);
        using Arg = std::remove_cvref_t<A>;
        // Arg has const and reference stripped, so a method taking const std::string& uses the
        // string branch.
        OperationInfo o;
        o.name = std::move(name);
        if constexpr (std::is_same_v<Arg, bool>) {
            o.arg = ArgKind::Bool, o.argLabel = "bool";
            o.call = [fn](Component& c, const HookArgument& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); };
        } else if constexpr (std::is_same_v<Arg, int>) {
            o.arg = ArgKind::Int, o.argLabel = "int";
            o.call = [fn](Component& c, const HookArgument& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); };
        } else if constexpr (std::is_same_v<Arg, float>) {
            o.arg = ArgKind::Float, o.argLabel = "float";
            o.call = [fn](Component& c, const HookArgument& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); };
        } else if constexpr (std::is_same_v<Arg, std::string> || std::is_same_v<Arg, std::string_view>) {
            // The argument holds a std::string in both cases. A string_view parameter points into
            // that argument, so a method that keeps the text longer must copy it.
            o.arg = ArgKind::String, o.argLabel = "string";
            o.call = [fn](Component& c, const HookArgument& a) {
                (static_cast<T&>(c).*fn)(std::get<std::string>(a));
            };
        } else {
            static_assert(std::is_pointer_v<Arg>, "bindable arguments: bool, int, float, string or a pointer");
            using Target = std::remove_pointer_t<Arg>;
            o.arg = ArgKind::Reference;
            o.argLabel = std::is_same_v<Target, SceneObject> ? "object" : std::string(TypeRegistry::global().nameOf(typeid(Target)));
            // Lets check() refuse an object without the wanted component while binding, before the
            // operation is called.
            o.accepts = [](SceneObject& obj) { return resolve<Target>(&obj) != nullptr; };
            // The component is looked up at each call, not once at binding. If the object or
            // component has gone by then, the method receives null.
            o.call = [fn](Component& c, const HookArgument& a) {
                (static_cast<T&>(c).*fn)(resolve<Target>(std::get<Ref<SceneObject>>(a).get()));
            };
        }
        info_.operations.push_back(std::move(o));
        return *this;
    }

private:
    template <class Target>
    static Target* resolve(SceneObject* obj) {
        // Covers a null reference, which check() lets through.
        if (!obj) return nullptr;
        if constexpr (std::is_same_v<Target, SceneObject>)
            return obj;
        else
            return obj->getComponent<Target>();
    }

    // The entry must outlive the builder; in TypeRegistry::add the registry already owns it by
    // then.
    TypeInfo& info_;
};

// Reads the keys that are present and leaves the other members at their defaults. A struct may
// hold further structs, since each field goes through its own codec.
template <class T>
struct StructCodec {
    static std::string label() { return std::string(TypeRegistry::global().nameOf(typeid(T))); }
    static void read(T& out, const json& v, ReadContext& ctx) {
        if (!v.is_object()) return ctx.error("expected an object for " + label() + ", got " + jsonKindName(v));
        const TypeInfo* info = TypeRegistry::global().find(typeid(T));
        const std::string field = ctx.field;
        for (auto& [key, value] : v.items()) {
            // A key "delay" inside the field "spawn" is reported as "spawn.delay".
            ctx.field = field + "." + key;
            // Without a registry entry for the struct, the lookup gives null and each key is
            // reported as unknown.
            auto [f, owner] = info ? info->findField(key) : std::pair<const FieldInfo*, const TypeInfo*>{};
            if (!f)
                ctx.error("unknown field of " + label());
            else
                f->read(&out, value, ctx);
        }
        ctx.field = field;
    }
};
// Nested plain structs also work as elements of lists.
template <class T>
struct Codec<T, std::enable_if_t<Described<T> && !std::is_base_of_v<Component, T>>> : StructCodec<T> {};

template <class T>
TypeInfo& TypeRegistry::add(std::string name) {
    // Stops describe() from running twice and doubling the fields. The const_cast is sound because
    // the entries themselves are not const; find merely returns them as such.
    if (const TypeInfo* existing = find(typeid(T))) return const_cast<TypeInfo&>(*existing);
    auto info = std::make_unique<TypeInfo>(std::move(name), typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        // Checked at compile time, so an abstract base can still be registered for its fields and
        // operations, just without create.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(makeComponent<T>()); };
        info->self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    }
    // Inserted before describe() runs, so a field or operation that refers to T itself already
    // finds the registered name.
    TypeInfo& ref = insert(std::move(info));
    if constexpr (Described<T>) {
        TypeBuilder<T> builder(ref);
        T::describe(builder);
    }
    return ref;
}

template <class E>
void TypeRegistry::addEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
    // Registering an enum again replaces its name and values.
    enums_[typeid(E)] = EnumInfo{std::move(name), std::move(values)};
}

}  // namespace engine
