// houndline: the game's executable (placeholder until the runner lands).
int main() { return 0; }
