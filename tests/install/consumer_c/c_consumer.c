/* Prints the name and the identity's digits of the script given, through
 * the C interface of the installed shared library; the message of any
 * failure on standard error. */
#include <stdio.h>

#include <quorlc/quorlc.h>

int main(int argc, char** argv) {
  quorlc_script* script = NULL;
  quorlc_size_t length = 0;
  const char* name = NULL;
  int status = 1;
  if (argc != 2) {
    fprintf(stderr, "usage: quorlc-c-consumer FILE\n");
    return 2;
  }
  if (quorlc_version_number() / 10000 != QUORLC_VERSION_MAJOR) {
    fprintf(stderr, "error: library %s, headers %s\n", quorlc_version(), QUORLC_VERSION_STRING);
    return 1;
  }
  if (quorlc_open(argv[1], &script) != QUORLC_OK) {
    fprintf(stderr, "error: %s\n", quorlc_last_error());
    return 1;
  }
  if (quorlc_load_state_of(script) == QUORLC_LOADED) {
    name = quorlc_name(script, &length);
    printf("%.*s\n%s\n", (int)length, name, quorlc_id_hex(script));
    status = 0;
  } else {
    fprintf(stderr, "error: %s: %s\n", argv[1], quorlc_load_failure(script, NULL));
  }
  quorlc_close(script);
  return status;
}
