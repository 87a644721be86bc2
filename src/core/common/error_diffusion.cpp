#include "common/error_diffusion.h"

#include <stdexcept>

namespace glyphmill {

std::optional<Dither> parseDither(std::string_view name) {
    if (name == "none")
        return Dither::None;
    if (name == "floyd-steinberg" || name == "fs")
        return Dither::FloydSteinberg;
    if (name == "atkinson")
        return Dither::Atkinson;
    return std::nullopt;
}

const DiffusionKernel& diffusionKernel(Dither method) {
    static const DiffusionKernel floydSteinberg{kFloydSteinbergTaps, kFloydSteinbergDivisor};
    static const DiffusionKernel atkinson{kAtkinsonTaps, kAtkinsonDivisor};
    switch (method) {
    case Dither::FloydSteinberg:
        return floydSteinberg;
    case Dither::Atkinson:
        return atkinson;
    case Dither::None:
        break;
    }
    throw std::logic_error("no diffusion kernel for Dither::None");
}

} // namespace glyphmill
