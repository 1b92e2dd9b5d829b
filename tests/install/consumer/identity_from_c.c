/* The C half of the consumer: the C interface compiled as C99 with strict
 * warnings, as a tool written in C includes it. */
#include <stdio.h>

#include <quorlc/quorlc.h>

#include "export.h"
#include "identity_from_c.h"
#include "version.h"

CONSUMER_EXPORT int printIdentityFromC(const char* path) {
  quorlc_script* script = NULL;
  int printed = 0;
  if (CONSUMER_VERSION != 7 || QUORLC_VERSION_MAJOR < 1) return 0;
  if (quorlc_open(path, &script) != QUORLC_OK) return 0;
  if (quorlc_load_state_of(script) == QUORLC_LOADED) printed = printf("%s\n", quorlc_id_hex(script)) > 0;
  quorlc_close(script);
  return printed;
}
