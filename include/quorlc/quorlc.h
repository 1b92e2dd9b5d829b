/* The C interface of the quorlc library: compiled QuorlC scripts for callers
 * in C, C#, Python, Delphi, JavaScript (WebAssembly) and anything else that
 * can call C.
 *
 * Rules that hold for every function here:
 * - No C++ exception crosses this interface. Every failure, running out of
 *   memory included, comes back as a quorlc_status other than QUORLC_OK, and
 *   quorlc_last_error() then tells why in one line.
 * - A script handle is made by quorlc_open or quorlc_open_bytes and released
 *   by quorlc_close. Different handles may be used from different threads at
 *   once; one handle may be read (the functions taking a const handle) from
 *   several threads at once, but not changed while another thread uses it.
 * - Texts may hold any byte, zero included, so they come as a pointer and a
 *   length (a `length` argument may be NULL; every text is also followed by
 *   a zero byte). A pointer returned for a const handle stays valid until
 *   the handle is changed or closed; the caller does not free it. Given a
 *   NULL handle, these functions return zero or an empty text.
 * - Memory the caller owns (texts made on request, saved bytes) is released
 *   with quorlc_free, and only with it.
 * - Paths are narrow texts: on Windows always UTF-8, whatever the process's
 *   code page (a path that is not valid UTF-8 names no file); elsewhere the
 *   bytes the system takes (UTF-8 as a rule).
 */
#ifndef QUORLC_QUORLC_H
#define QUORLC_QUORLC_H

#include <stddef.h>
#include <stdint.h>

#include <quorlc/export.h>
#include <quorlc/version.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum quorlc_status {
  QUORLC_OK = 0,
  QUORLC_ERROR_ARGUMENT = 1,   /* a null pointer, or a name that names nothing */
  QUORLC_ERROR_NO_MEMORY = 2,  /* out of memory; the handle is as it was */
  QUORLC_ERROR_REFUSED = 3,    /* the script did not load whole; nothing was changed or written */
  QUORLC_ERROR_SAVE = 4,       /* the file could not be written; it is as it was */
  QUORLC_ERROR_LISTING = 5,    /* the code ends inside an instruction; the listing up to it was made */
  QUORLC_ERROR_INTERNAL = 6,   /* anything else; quorlc_last_error says what */
  QUORLC_ERROR_STOPPED = 7     /* the caller's write function asked to stop */
} quorlc_status;

/* How far loading a script got. */
typedef enum quorlc_load_state {
  QUORLC_NOT_LOADED = 0,     /* no file, or no complete header */
  QUORLC_HEADER_ONLY = 1,    /* header read, no body stream found */
  QUORLC_BODY_REJECTED = 2,  /* body stream found, but its magic, version or fields were wrong */
  QUORLC_LOADED = 3
} quorlc_load_state;

/* Flags for quorlc_save and quorlc_save_bytes. */
enum {
  /* Write a script that did not load whole as far as it was read (its body
   * may be empty or damaged); without it such a script is refused. */
  QUORLC_SAVE_AS_READ = 1
};

typedef struct quorlc_script quorlc_script;

/* The library's version, "MAJOR.MINOR.PATCH"; a constant text. */
QUORLC_EXPORT const char* quorlc_version(void);

/* Why the last call on this thread that returned an error failed, in one
 * line; "" when it succeeded. Valid until the next call on this thread. */
QUORLC_EXPORT const char* quorlc_last_error(void);

/* Loads the script file at `path` into a new handle in *script. A file
 * that does not load whole still gives a handle (see quorlc_load_state);
 * only a null argument or lack of memory fail, with *script set to NULL. */
QUORLC_EXPORT quorlc_status quorlc_open(const char* path, quorlc_script** script);
/* The same for a file already in memory: `size` bytes at `bytes` (which may
 * be NULL when `size` is 0), recorded under `path` (which is only recorded,
 * never opened). */
QUORLC_EXPORT quorlc_status quorlc_open_bytes(const char* path, const void* bytes, size_t size,
                                              quorlc_script** script);
/* Releases the handle and everything it handed out; NULL is ignored. */
QUORLC_EXPORT void quorlc_close(quorlc_script* script);
/* Releases memory that a function here gave to the caller; NULL is ignored. */
QUORLC_EXPORT void quorlc_free(void* memory);

QUORLC_EXPORT quorlc_load_state quorlc_load_state_of(const quorlc_script* script);
/* Why the load stopped short (the text of the tool's warning line); empty
 * once loaded. */
QUORLC_EXPORT const char* quorlc_load_failure(const quorlc_script* script, size_t* length);

/* The header fields; zero or empty where they could not be read. */
QUORLC_EXPORT const char* quorlc_path(const quorlc_script* script, size_t* length);
QUORLC_EXPORT uint32_t quorlc_magic_flags(const quorlc_script* script);
QUORLC_EXPORT const char* quorlc_name(const quorlc_script* script, size_t* length);
QUORLC_EXPORT uint32_t quorlc_type(const quorlc_script* script);
/* "tank", "harvester", ... or "unknown<code>". */
QUORLC_EXPORT const char* quorlc_type_name(const quorlc_script* script, size_t* length);

/* Copies the 16 identity bytes, as stored, to `id` and returns 1; returns 0,
 * copying nothing, when the script has no identity. */
QUORLC_EXPORT int quorlc_id(const quorlc_script* script, unsigned char id[16]);
/* The identity grouped ("eaeaeaea-2151-2151-0000-000000000000") and as 32
 * digits; NUL-terminated, empty when there is no identity. */
QUORLC_EXPORT const char* quorlc_id_text(const quorlc_script* script);
QUORLC_EXPORT const char* quorlc_id_hex(const quorlc_script* script);

/* The known identities that a command-line setting option selects, in the
 * usage text's order: `index` from 0 to quorlc_known_id_count() - 1. The
 * option ("--settankid") is a constant text; NULL past the end. */
QUORLC_EXPORT size_t quorlc_known_id_count(void);
QUORLC_EXPORT const char* quorlc_known_id_option(size_t index);
/* Gives the script the identity of the setting option `option`, as the tool
 * does, without saving. Refused (QUORLC_ERROR_REFUSED) for a script that did
 * not load whole; QUORLC_ERROR_ARGUMENT for an unknown option. */
QUORLC_EXPORT quorlc_status quorlc_set_known_id(quorlc_script* script, const char* option);

/* Saves the script to `path`, or to the path it was loaded from when `path`
 * is NULL, replacing the file whole or not at all. A script that did not
 * load whole is refused unless `flags` has QUORLC_SAVE_AS_READ. */
QUORLC_EXPORT quorlc_status quorlc_save(const quorlc_script* script, const char* path, unsigned flags);
/* The bytes quorlc_save would write, in *bytes (released with quorlc_free)
 * and *size; refused as quorlc_save is. */
QUORLC_EXPORT quorlc_status quorlc_save_bytes(const quorlc_script* script, unsigned flags, void** bytes,
                                              size_t* size);

/* The header report and the annotated code listing, exactly as the command
 * line prints them, in *text (NUL-terminated, released with quorlc_free) and
 * *length. The listing of code that ends inside an instruction comes with
 * QUORLC_ERROR_LISTING and the listing up to it. */
QUORLC_EXPORT quorlc_status quorlc_report(const quorlc_script* script, char** text, size_t* length);
QUORLC_EXPORT quorlc_status quorlc_listing(const quorlc_script* script, char** text, size_t* length);

/* The listing in parts: its number of lines, any range of its lines, or the
 * whole of it in pieces to a function of the caller's, so that a listing of
 * any size is shown without holding its whole text. The bytes are those of
 * quorlc_listing. For code that ends inside an instruction, each of these
 * returns QUORLC_ERROR_LISTING (quorlc_last_error says where) after doing
 * its work on the lines before that instruction, as quorlc_listing does.
 * A NULL script or output pointer gives QUORLC_ERROR_ARGUMENT. */

/* Called with successive pieces of the listing: `length` bytes at `bytes`
 * (not NUL-terminated, valid only during the call), each piece whole lines
 * of at most about 64 KiB. Return 0 to go on, anything else to stop. */
typedef int (*quorlc_write_fn)(void* context, const char* bytes, size_t length);
/* The number of lines of the whole listing in *count (0 on an argument
 * error). The first call on a handle decodes the whole code once and keeps
 * an index in the handle until quorlc_close (about 16 bytes per 4096
 * instructions) that later calls and quorlc_listing_lines use; several
 * threads may call it on one handle at once. */
QUORLC_EXPORT quorlc_status quorlc_listing_line_count(const quorlc_script* script, uint64_t* count);
/* Lines [first, first + count) of the listing, counted from 0, each ending
 * in "\n", in *text (NUL-terminated, released with quorlc_free) and *length
 * (which may be NULL). A range past the last line is cut there: a `first`
 * at or past the end gives the empty text. Builds the index as
 * quorlc_listing_line_count does, and decodes only from the indexed line
 * nearest before `first`. On failure *text is NULL, except with
 * QUORLC_ERROR_LISTING, which comes with the lines. */
QUORLC_EXPORT quorlc_status quorlc_listing_lines(const quorlc_script* script, uint64_t first, uint64_t count,
                                                 char** text, size_t* length);
/* The whole listing, in pieces, to `write`, which is called on this thread
 * with `context` as given. A nonzero return from `write` ends the listing at
 * once with QUORLC_ERROR_STOPPED. */
QUORLC_EXPORT quorlc_status quorlc_listing_stream(const quorlc_script* script, quorlc_write_fn write, void* context);

#ifdef __cplusplus
}
#endif

#endif /* QUORLC_QUORLC_H */
