#include <vtseq/SplitV1.hpp>

namespace vtseq::SplitV1 {}  // namespace vtseq::SplitV1
