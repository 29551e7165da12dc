// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT
// Console services: the only code in vtseq that touches file descriptors,
// terminal attributes or the clock. This header brings in all of them; each
// concern has its header under <vtseq/console/>.
#pragma once

#include <vtseq/console/facts.hpp>
#include <vtseq/console/input.hpp>
#include <vtseq/console/output.hpp>
#include <vtseq/console/restore.hpp>
#include <vtseq/console/strings.hpp>
#include <vtseq/console/terminal.hpp>
#include <vtseq/console/text.hpp>
#include <vtseq/console/time.hpp>
