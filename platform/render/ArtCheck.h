#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/data/DataFault.h"

// Art is game data: an SVG is checked before it reaches the rasteriser, which trusts its
// numbers (a view box of 1e38 crashes it) and leaks on a file cut short. A file is refused,
// naming the element and attribute at fault ("circle.r"), unless
// - it is at most maxBytes long and its first element is a complete <svg> closed by </svg>,
//   with every tag and comment closed;
// - the root has a viewBox of four numbers (its width and height above 0), or a width and a
//   height; its width and height, when given, are numbers from 1 to maxSide with an optional
//   unit (px, pt, pc, mm, cm, in or %);
// - every number in any attribute (hex colours, url(#...) references and the id, class and
//   href attributes aside) lies from -maxNumber to maxNumber.
// The ranges are documented for artists in assets/README.md.
class ArtCheck {
  public:
    static constexpr size_t maxBytes = 256u << 10;
    static constexpr double maxNumber = 10000;
    static constexpr double maxSide = 4096;

    // The fault of one SVG's text (its file left empty for the caller), or nothing.
    static std::optional<DataFault> Svg(std::string_view text);
    // The first fault among the SVG files under `folder` (in path order), the file named.
    static std::optional<DataFault> Folder(const std::filesystem::path& folder);
};
