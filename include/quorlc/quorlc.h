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
/* The same as one number, MAJOR * 10000 + MINOR * 100 + PATCH, to compare
 * with QUORLC_VERSION_NUMBER of the headers a caller was built with. */
QUORLC_EXPORT uint32_t quorlc_version_number(void);
/* A short constant text naming `status` ("out of memory"); for a value that
 * is no quorlc_status, "unknown status". Never NULL. */
QUORLC_EXPORT const char* quorlc_status_text(quorlc_status status);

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

/* The known identities, `index` from 0 to quorlc_known_id_count() - 1 (30):
 * first the 25 that a command-line setting option selects, in the usage
 * text's order, then the 5 that no option selects. */
QUORLC_EXPORT size_t quorlc_known_id_count(void);
/* The option of entry `index` ("--settankid"), a constant text; NULL for an
 * entry without an option and past the end. */
QUORLC_EXPORT const char* quorlc_known_id_option(size_t index);
/* Entry `index`: copies its 16 bytes to `bytes` and sets *role to its role
 * ("AI harvester") and *option to its option or NULL where it has none; both
 * are constant texts. Any of `bytes`, `role` and `option` may be NULL when
 * the caller does not want it. QUORLC_ERROR_ARGUMENT past the end, with
 * nothing written. */
QUORLC_EXPORT quorlc_status quorlc_known_id(size_t index, unsigned char bytes[16], const char** role,
                                            const char** option);
/* The role of the identity `id` (16 bytes): the known entry's role text, or
 * "unknown" for an identity that no entry has. A constant text; NULL when
 * `id` is NULL. */
QUORLC_EXPORT const char* quorlc_role_of_id(const unsigned char id[16]);
/* Gives the script the identity of the setting option `option`, as the tool
 * does, without saving. Refused (QUORLC_ERROR_REFUSED) for a script that did
 * not load whole; QUORLC_ERROR_ARGUMENT for an unknown option. */
QUORLC_EXPORT quorlc_status quorlc_set_known_id(quorlc_script* script, const char* option);
/* The role of the script's identity in *text (a constant text, never
 * freed) and *length: the role text, "unknown" for a 16-byte identity that
 * is not a known one, and "" when the script has no identity. */
QUORLC_EXPORT quorlc_status quorlc_role(const quorlc_script* script, const char** text, size_t* length);
/* Gives the script the known identity whose role text ("AI harvester") or
 * setting option ("--setaiharvesterid") is exactly `role`, without saving.
 * Refused and failing as quorlc_set_known_id. */
QUORLC_EXPORT quorlc_status quorlc_set_role(quorlc_script* script, const char* role);
/* Gives the script the 16 bytes at `id` as its identity, without saving.
 * Refused (QUORLC_ERROR_REFUSED) for a script that did not load whole. */
QUORLC_EXPORT quorlc_status quorlc_set_id(quorlc_script* script, const unsigned char id[16]);
/* Gives the script the name of `length` bytes at `name` (any bytes; `name`
 * may be NULL when `length` is 0), without saving. QUORLC_ERROR_ARGUMENT for
 * a name longer than 255 bytes, which the file cannot hold; refused
 * (QUORLC_ERROR_REFUSED) for a script that did not load whole. */
QUORLC_EXPORT quorlc_status quorlc_set_name(quorlc_script* script, const char* name, size_t length);

/* The body's fields; zero or empty where the body was not read. */
QUORLC_EXPORT uint32_t quorlc_global_memory_size(const quorlc_script* script);
/* The read-only memory: any bytes, as a text the handle keeps. */
QUORLC_EXPORT const char* quorlc_read_only_memory(const quorlc_script* script, size_t* length);
/* The machine code: *length bytes the handle keeps, not followed by a zero
 * byte; never NULL. */
QUORLC_EXPORT const unsigned char* quorlc_code(const quorlc_script* script, size_t* length);
/* The tables, each item by its index from 0 to the count - 1. An item
 * function copies the item's numbers to the non-NULL pointers it is given
 * and returns QUORLC_OK; QUORLC_ERROR_ARGUMENT past the end or for a NULL
 * script, with nothing written. */
QUORLC_EXPORT size_t quorlc_state_count(const quorlc_script* script);
/* The state's entry: its position in the code. */
QUORLC_EXPORT quorlc_status quorlc_state(const quorlc_script* script, size_t index, uint32_t* entry);
QUORLC_EXPORT size_t quorlc_command_count(const quorlc_script* script);
/* The command's entry position and the four further words of its record,
 * kept as read. */
QUORLC_EXPORT quorlc_status quorlc_command(const quorlc_script* script, size_t index, uint32_t* entry,
                                           uint32_t extra[4]);
QUORLC_EXPORT size_t quorlc_event_count(const quorlc_script* script);
QUORLC_EXPORT quorlc_status quorlc_event(const quorlc_script* script, size_t index, uint32_t* entry);
/* The references from the code to functions, ordered by code position. */
QUORLC_EXPORT size_t quorlc_function_ref_count(const quorlc_script* script);
QUORLC_EXPORT quorlc_status quorlc_function_ref(const quorlc_script* script, size_t index, uint32_t* position,
                                                uint32_t* function);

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
