// The ReGIS renderer's benchmark: the raster (a stream drawn into the
// 800 x 480 picture) against a plain fill of the raster, the PNG encoder
// against libpng at its default settings, and the sixel encoder against
// libsixel given the same palette, on the ReGIS demos' streams and on a
// 1 MB stream of vectors and circles in all 16 colours.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vtseq::bench {

// Before timing: libpng's and libsixel's pictures decode to the pixels of
// the renderer's, and the renderer's PNG and sixel to the picture drawn;
// false, with the reason on stderr, if not.
bool CheckRegis();

// Registers regis/<stage>/<picture>/<variant>, appending the names.
void RegisterRegis(std::vector<std::string>& registered);

// Each group side by side with its ratios, the sizes of the encoded
// pictures, and the goals. median(name) as for the input's summary.
void RegisSummary(std::ostream& out, const std::function<double(const std::string&)>& median);

}  // namespace vtseq::bench
