// Test entry point: quiet log echo so failures stand out.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
  hl::Log::SetEcho(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
