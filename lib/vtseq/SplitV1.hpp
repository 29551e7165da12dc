// Field splitter: splits a line of text into fields on a separator.
#pragma once

namespace vtseq::SplitV1 {}  // namespace vtseq::SplitV1
