#include "platform/core/Trace.h"

#include <stdexcept>

#include "platform/core/Time.h"

namespace engine {

Trace::Trace(const std::filesystem::path& file) : out_(file, std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write the trace file " + file.string());
}

void Trace::record(const Time& time, std::string_view kind, nlohmann::json details) {
    nlohmann::json line = {{"frame", time.frameCount}, {"time", time.time}, {"kind", kind}};
    for (auto& [key, value] : details.items()) line[key] = value;
    out_ << line.dump() << '\n';
    out_.flush();  // a crash must not lose the lines that explain it
}

}  // namespace engine
