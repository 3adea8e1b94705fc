// Entry point of Lexigrid on the real terminal.
int main() {
  return 0;
}
