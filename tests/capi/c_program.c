/* A C99 program that uses the library through its C interface only, as a
 * tool written in C would: opens a script, reads its identity, gives it
 * another, saves a copy and reads the copy back; lists its code whole, by
 * lines and streamed; then the failures a caller must handle. Prints one line per fault to standard error.
 *
 *   c_program SAMPLE COPY      (COPY: a path the program may write) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <quorlc/quorlc.h>

/* Faults are counted instead of ending the program, so one run shows as many of them as it can.
   main turns the count into the exit status. */
static int faults = 0;

/* The caller evaluates `ok` before this runs, so the message printed is the one left by the last
   library call of the condition. It may be empty when a call succeeded but gave a wrong value. */
static void check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "fault: %s (last error: %s)\n", what, quorlc_last_error());
    ++faults;
  }
}

/* The whole file at `path` in memory from malloc, or NULL. */
static unsigned char* readFile(const char* path, size_t* size) {
  /* Binary mode, so that the length found by seeking equals the number of bytes read where text
     mode would translate line ends. */
  FILE* file = fopen(path, "rb");
  unsigned char* bytes = NULL;
  long length = 0;
  /* `*size` is left as the caller set it on this path, so the caller gives it a value first. */
  if (file == NULL) return NULL;
  /* `length` is assigned inside the condition. An empty file has length 0, fails the test and
     gives NULL, as does a failed seek. */
  if (fseek(file, 0, SEEK_END) == 0 && (length = ftell(file)) > 0 && fseek(file, 0, SEEK_SET) == 0) {
    bytes = malloc((size_t)length);
    if (bytes != NULL && fread(bytes, 1, (size_t)length, file) != (size_t)length) {
      free(bytes);
      bytes = NULL;
    }
  }
  fclose(file);
  *size = (size_t)length;
  return bytes;
}

static void useASample(const char* sample, const char* copy) {
  quorlc_script* script = NULL;
  quorlc_script* saved = NULL;
  unsigned char id[16];
  size_t length = 0;
  const char* name = NULL;
  char* report = NULL;

  check(quorlc_open(sample, &script) == QUORLC_OK && script != NULL, "open the sample");
  check(quorlc_load_state_of(script) == QUORLC_LOADED, "the sample loads whole");
  name = quorlc_name(script, &length);
  /* The name is compared by its length, 11 characters, without relying on a terminator. */
  check(length == 11 && memcmp(name, "tank_patrol", 11) == 0, "the sample's name");
  check(strcmp(quorlc_type_name(script, NULL), "tank") == 0, "the sample's type");
  check(quorlc_id(script, id) == 1 && id[0] == 0xEA && id[15] == 0x00, "the identity's bytes");
  check(strcmp(quorlc_id_hex(script), "eaeaeaea512151210000000000000000") == 0, "the identity's digits");
  /* The grouped form reverses the bytes within the second and third group: the stored bytes 51 21
     read as 2151. The first group is reversed as well, which four equal bytes do not show. */
  check(strcmp(quorlc_id_text(script), "eaeaeaea-2151-2151-0000-000000000000") == 0, "the grouped identity");

  /* Changes the script in memory. The save below goes to `copy`, so the sample stays as it was for
     the functions that run later. */
  check(quorlc_set_known_id(script, "--setaiharvesterid") == QUORLC_OK, "set a known identity");
  check(strcmp(quorlc_id_hex(script), "eaeaeaea512151210000000000000104") == 0, "the identity that was set");
  check(quorlc_save(script, copy, 0) == QUORLC_OK, "save a copy");
  /* The order matters: `report` is tested for NULL before strlen and strstr read it. The text must
     be terminated and contain no zero byte, or strlen would differ from `length`. */
  check(quorlc_report(script, &report, &length) == QUORLC_OK && report != NULL && length == strlen(report) &&
            strstr(report, "ID:         eaeaeaea-2151-2151-0000-000000000104\n") != NULL,
        "the header report");
  /* Memory handed out by the library goes back through quorlc_free, not free. */
  quorlc_free(report);
  quorlc_close(script);

  /* A second handle reads the file back, so these checks see what was written and not what the
     first handle held. */
  check(quorlc_open(copy, &saved) == QUORLC_OK, "open the copy");
  check(quorlc_load_state_of(saved) == QUORLC_LOADED, "the copy loads whole");
  check(strcmp(quorlc_id_hex(saved), "eaeaeaea512151210000000000000104") == 0, "the copy's identity");
  check(strcmp(quorlc_name(saved, NULL), "tank_patrol") == 0, "the copy's name");
  quorlc_close(saved);
}

/* Counts the bytes and lines it is given; stops after `stopAfter` pieces. */
struct Received {
  size_t bytes;
  size_t lines;
  int pieces;
  /* Compared for equality with a count that goes up from 0, so -1 is not reached and the stream
     runs to its end. */
  int stopAfter;
};

/* The callback of quorlc_listing_stream. A piece is read by its length, as it need not be
   terminated, and a result other than 0 asks the stream to stop. With `stopAfter` 1, the first
   piece raises `pieces` to 1 and returns 1. */
static int receive(void* context, const char* bytes, size_t length) {
  struct Received* received = context;
  size_t i;
  received->bytes += length;
  for (i = 0; i < length; ++i) received->lines += bytes[i] == '\n';
  return ++received->pieces == received->stopAfter;
}

static void useTheListing(const char* sample) {
  quorlc_script* script = NULL;
  char* whole = NULL;
  char* lines = NULL;
  size_t wholeLength = 0;
  size_t linesLength = 0;
  quorlc_uint64_t count = 0;
  struct Received received = {0, 0, 0, -1};

  check(quorlc_open(sample, &script) == QUORLC_OK, "open the sample to list it");
  check(quorlc_listing(script, &whole, &wholeLength) == QUORLC_OK && wholeLength > 0, "the whole listing");
  /* More than two lines are needed because `count - 2` below is unsigned and would wrap around for
     a smaller count. */
  check(quorlc_listing_line_count(script, &count) == QUORLC_OK && count > 2, "the listing's line count");
  /* The pieces must add up to the whole listing, and the line breaks in them to the line count, so
     the last line has to end with one too. */
  check(quorlc_listing_stream(script, receive, &received) == QUORLC_OK && received.bytes == wholeLength &&
            received.lines == count,
        "the streamed listing");
  /* Asks for 10 lines where 2 are left, so the call must stop at the end of the listing. The
     result has to equal the tail of the whole text: with 500 bytes in all and 60 in the tail, the
     comparison starts at offset 440. */
  check(quorlc_listing_lines(script, count - 2, 10, &lines, &linesLength) == QUORLC_OK && lines != NULL &&
            linesLength == strlen(lines) && whole != NULL &&
            strcmp(lines, whole + wholeLength - linesLength) == 0,
        "the listing's last two lines");
  /* `bytes` and `lines` keep their earlier totals, as they are not looked at again. */
  received.pieces = 0;
  received.stopAfter = 1;
  check(quorlc_listing_stream(script, receive, &received) == QUORLC_ERROR_STOPPED, "a stream the caller stops");
  quorlc_free(lines);
  quorlc_free(whole);
  quorlc_close(script);
}

static void handleFailures(const char* sample) {
  quorlc_script* script = NULL;
  size_t size = 0;
  unsigned char* file = readFile(sample, &size);
  void* bytes = NULL;

  check(quorlc_open(NULL, &script) == QUORLC_ERROR_ARGUMENT && script == NULL, "open without a path");
  check(strstr(quorlc_last_error(), "quorlc_open") != NULL, "the message names the function");
  check(quorlc_save(NULL, NULL, 0) == QUORLC_ERROR_ARGUMENT, "save without a script");

  check(file != NULL && size > 3, "read the sample");
  /* The rest needs the file's bytes. No script has been opened yet, so there is nothing to close. */
  if (file == NULL) return;
  /* Cut short by 3 bytes, the file loads header only. */
  check(quorlc_open_bytes("cut.qcs", file, size - 3, &script) == QUORLC_OK, "open a cut file");
  /* The script is used, and its bytes are saved, after this free, so the handle must not point
     into the caller's buffer. */
  free(file);
  check(quorlc_load_state_of(script) == QUORLC_HEADER_ONLY, "the cut file loads header only");
  check(quorlc_load_cause(script) == QUORLC_CAUSE_NO_BODY, "the cut file's cause");
  check(quorlc_set_known_id(script, "--settankid") == QUORLC_ERROR_REFUSED, "no identity for a cut file");
  check(quorlc_last_cause() == QUORLC_CAUSE_NO_BODY, "the refusal's cause is the load's");
  check(strcmp(quorlc_cause_code(quorlc_last_cause()), "QUORLC_NO_BODY") == 0, "the refusal's code");
  /* The name given to quorlc_open_bytes is not a place to save to. The missing path is reported
     ahead of the incomplete load, which the next call, with a path, runs into. */
  check(quorlc_save(script, NULL, 0) == QUORLC_ERROR_ARGUMENT, "no save without a path of what was opened from bytes");
  check(quorlc_save(script, "cut.qcs", 0) == QUORLC_ERROR_REFUSED, "no save of a cut file");
  check(strstr(quorlc_last_error(), "not a complete compiled script") != NULL, "the refusal says why");
  check(quorlc_save_bytes(script, 0, &bytes, &size) == QUORLC_ERROR_REFUSED && bytes == NULL, "no bytes of a cut file");
  check(quorlc_save_bytes(script, QUORLC_SAVE_AS_READ, &bytes, &size) == QUORLC_OK && bytes != NULL,
        "the bytes of a cut file when asked for what was read");
  quorlc_free(bytes);
  /* On this same cut script a known option gave QUORLC_ERROR_REFUSED, so the option is looked up
     before the script's state is considered. */
  check(quorlc_set_known_id(script, "--setnothingid") == QUORLC_ERROR_ARGUMENT, "an unknown option");
  check(quorlc_last_cause() == QUORLC_CAUSE_UNKNOWN_ROLE, "an unknown option's cause");
  quorlc_close(script);

  /* `script` was closed just above and is reused for a new handle. A missing file still gives one,
     which has to be closed too. */
  check(quorlc_open("no such file.qcs", &script) == QUORLC_OK, "open a missing file");
  check(quorlc_load_cause(script) == QUORLC_CAUSE_NO_SUCH_FILE, "a missing file's cause");
  check(strcmp(quorlc_cause_text(quorlc_load_cause(script)), "no such file") == 0, "a missing file's text");
  check(strcmp(quorlc_cause_code(quorlc_load_cause(script)), "ENOENT") == 0, "a missing file's code");
  check(quorlc_last_cause() == QUORLC_CAUSE_NONE, "a getter empties the cause");
  /* A number outside the enumeration must still give a text that can be printed, not NULL. */
  check(strcmp(quorlc_cause_text((quorlc_cause)-1), "unknown cause") == 0, "a value that is no cause");
  check(strcmp(quorlc_cause_code((quorlc_cause)-1), "") == 0, "a value that is no cause has no code");
  quorlc_close(script);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: c_program SAMPLE COPY\n");
    return 2;
  }
  /* Compares the library the program runs with against the header it was compiled with, which can
     differ when the library is shared. */
  check(strcmp(quorlc_version(), QUORLC_VERSION_STRING) == 0, "the library's version is the header's");
  /* An entry of the table may have no option, as number 25 does, so a caller going through the
     table must test for NULL before using the text. */
  check(quorlc_known_id_count() == 30 && quorlc_known_id_option(25) == NULL && strcmp(quorlc_known_id_option(14), "--settankid") == 0, "the known options");
  useASample(argv[1], argv[2]);
  useTheListing(argv[1]);
  handleFailures(argv[1]);
  /* The count itself is not returned, because many systems keep just the low 8 bits of the exit
     status and 256 faults would look like success. A wrong call of the program gives 2. */
  return faults == 0 ? 0 : 1;
}
