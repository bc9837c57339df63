// The reference beside `houndline --help`: a C++ program that starts,
// prints a few lines through iostream and ends. What the game's start costs
// above this is its own linking and set-up.
#include <iostream>

int main() {
  std::cout << "reference\nUsage: reference [OPTIONS]\n  -h,--help  Print this help message and exit\n";
  return 0;
}
