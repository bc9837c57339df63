// Which mappings the code generator's pages are let go from: only its
// executable code, which is never written. Its relocated data (written at
// load) and every other library stay; a line that does not parse is
// passed over.
#include "platform/render/DriverCodeResidency.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(DriverCodeResidencyTest, OnlyTheLibrarysExecutableCodeIsChosen) {
  const char* maps =
      "7f1000000000-7f1000400000 r--p 00000000 08:01 1234 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
      "7f1000400000-7f1004c00000 r-xp 00400000 08:01 1234 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
      "7f1004c00000-7f1005000000 r--p 04c00000 08:01 1234 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
      "7f1005000000-7f1005800000 rw-p 05000000 08:01 1234 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
      "7f1005800000-7f1005900000 rwxp 00000000 00:00 0 \n"                       // JIT code, anonymous
      "7f1006000000-7f1006100000 r-xp 00000000 00:00 0 [vdso]\n"
      "7f1007000000-7f1007200000 r-xp 00100000 08:01 99 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so\n"
      "7f1008000000-7f1008100000 r-xp 00000000 08:01 1235 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1 (deleted)\n"
      "garbage line\n"
      "7f10zz000000-7f1009100000 r-xp 00000000 08:01 1235 /x/libLLVM.so\n"
      "7f100a000000-7f1009000000 r-xp 00000000 08:01 1235 /x/libLLVM.so\n"  // ends before it starts
      "7f100b000000-7f100b100000 r-xp 00000000 08:01 1236 /x/libLLVM.so";     // no newline at the end
  const std::vector<DriverCodeResidency::Range> want = {
      {0x7f1000400000, 0x7f1004c00000}, {0x7f1008000000, 0x7f1008100000}, {0x7f100b000000, 0x7f100b100000}};
  EXPECT_EQ(DriverCodeResidency::CodeRanges(maps, "/libLLVM"), want);
  EXPECT_TRUE(DriverCodeResidency::CodeRanges(maps, "/libnothing").empty());
  EXPECT_TRUE(DriverCodeResidency::CodeRanges("", "/libLLVM").empty());
}

}  // namespace
}  // namespace hl
