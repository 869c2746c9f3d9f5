/*
 * Stores type descriptions, answers lookups by name or by C++ type, checks hook arguments, and
 * turns JSON into ints, layer masks, groups of floats and colours. Lookups of fields and
 * operations start at the type asked and follow the base links upwards, so the nearest declaration
 * wins. A failed lookup gives null, while a value that does not fit is reported to the
 * ReadContext.
 */
#include "platform/data/TypeRegistry.h"

#include <cstdlib>
#include <cxxabi.h>
#include <limits>

namespace engine {

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    // Taken before the move below. The TypeInfo keeps its heap address, so the pointers in both
    // maps hold while types_ grows.
    TypeInfo& ref = *info;
    // A name used again points to the newer type, whereas emplace keeps the first entry for a
    // type.
    byName_[ref.name] = &ref;
    byType_.emplace(ref.type, &ref);
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::string_view TypeRegistry::nameOf(std::type_index type) const {
    if (const TypeInfo* t = find(type)) return t->name;
    auto it = unregisteredNames_.find(type);
    // Cached so that the returned view has storage to point into; adding more names does not move
    // the strings already in the map.
    if (it == unregisteredNames_.end()) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        // __cxa_demangle allocates its result with malloc, hence the free below. When it fails,
        // the raw type name serves instead.
        std::string name = status == 0 && demangled ? demangled : type.name();
        std::free(demangled);
        // Keeps what follows the last scope mark: engine::Door becomes Door.
        if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
        it = unregisteredNames_.emplace(type, std::move(name)).first;
    }
    return it->second;
}

std::pair<const FieldInfo*, const TypeInfo*> TypeInfo::findField(std::string_view field) const {
    // The declaring type is returned too, because a component field's read function needs the
    // owner pointer that this type's self gives.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == field) return {&f, t};
    return {nullptr, nullptr};
}

const OperationInfo* TypeInfo::findOperation(std::string_view operation) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->operations)
            if (o.name == operation) return &o;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    // Comparing addresses is enough, since the registry keeps one TypeInfo per type.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::string OperationInfo::check(const HookArgument& a) const {
    // The kind must match exactly: an int does not pass for a float operation.
    auto want = [&](bool ok) { return ok ? std::string() : "takes " + argLabel; };
    switch (arg) {
        case ArgKind::None: return std::holds_alternative<std::monostate>(a) ? "" : "takes no argument";
        case ArgKind::Bool: return want(std::holds_alternative<bool>(a));
        case ArgKind::Int: return want(std::holds_alternative<int>(a));
        case ArgKind::Float: return want(std::holds_alternative<float>(a));
        case ArgKind::String: return want(std::holds_alternative<std::string>(a));
        case ArgKind::Reference: {
            if (!std::holds_alternative<Ref<SceneObject>>(a)) return want(false);
            SceneObject* o = std::get<Ref<SceneObject>>(a).get();
            // A null reference passes, and the operation is then called with a null pointer.
            if (o && !accepts(*o)) return "takes " + argLabel + ", and object '" + o->path() + "' has none";
            return "";
        }
    }
    return "";
}

const char* jsonKindName(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "int";
        case json::value_t::number_float: return "float";
        case json::value_t::string: return "string";
        case json::value_t::array: return "list";
        case json::value_t::object: return "object";
        default: return "value";
    }
}

void Codec<int>::read(int& out, const json& v, ReadContext& ctx) {
    if (!v.is_number_integer()) return ctx.error(std::string("expected int, got ") + jsonKindName(v));
    // Held in 64 bits first, so 3000000000 meets the range test instead of being cut down to an
    // int.
    const auto value = v.get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return ctx.error("int " + v.dump() + " is outside the 32-bit range");
    out = static_cast<int>(value);
}

void Codec<LayerMask>::read(LayerMask& out, const json& v, ReadContext& ctx) {
    if (v.is_number_integer()) {
        const auto bits = v.get<long long>();
        if (bits < 0 || bits > 0xffffffffLL) return ctx.error("layer mask " + v.dump() + " is outside 32 bits");
        out.value = static_cast<std::uint32_t>(bits);
        return;
    }
    if (!v.is_array()) return ctx.error(std::string("expected a layer mask (int or list of layers), got ") + jsonKindName(v));
    std::uint32_t bits = 0;
    for (const json& entry : v) {
        // Stays -1 for an entry of another kind, or for a name when the context has no layer
        // names, and the range test below then reports it.
        int layer = -1;
        if (entry.is_number_integer()) layer = entry.get<int>();
        else if (entry.is_string() && ctx.layers()) layer = ctx.layers()->nameToLayer(entry.get<std::string>());
        if (layer < 0 || layer > 31) return ctx.error("unknown layer " + entry.dump() + " in layer mask");
        // The list [0, 2] gives 1 | 4 = 5, the same mask as the plain integer 5.
        bits |= 1u << layer;
    }
    // Stored after the last entry, so a bad entry leaves the old mask in place.
    out.value = bits;
}

void readFloats(float* out, int n, const json& v, ReadContext& ctx, const char* label) {
    if (!v.is_array() || static_cast<int>(v.size()) != n)
        return ctx.error(std::string("expected ") + label + " as a list of " + std::to_string(n) + " numbers, got " +
                         v.dump());
    // Numbers before a bad entry have already been written when it is reported.
    for (int i = 0; i < n; ++i) {
        if (!v[i].is_number()) return ctx.error(std::string("expected numbers in ") + label + ", got " + v.dump());
        out[i] = v[i].get<float>();
    }
}

void Codec<Color>::read(Color& out, const json& v, ReadContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) return ctx.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + v.dump());
        // For "#ff8000" the pairs are ff = 255 / 255 = 1, 80 = 128 / 255 = about 0.502, and 00 =
        // 0. The digit check above means stoi has valid hex to read.
        auto channel = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
        out = {channel(0), channel(1), channel(2), s.size() == 9 ? channel(3) : 1.0f};
        return;
    }
    if (v.is_array() && v.size() == 3) {
        float c[3];
        readFloats(c, 3, v, ctx, "colour");
        out = {c[0], c[1], c[2], 1.0f};
        return;
    }
    float c[4];
    readFloats(c, 4, v, ctx, "colour");
    out = {c[0], c[1], c[2], c[3]};
}

}  // namespace engine
