/* The C interface of the quorlc library: compiled QuorlC scripts for callers
 * in C, C#, Python, Delphi, JavaScript (WebAssembly) and anything else that
 * can call C.
 *
 * Stability: the functions, types and values declared here are the ABI of
 * the shared library libquorlc.so.1 (quorlc.dll), which exports them and
 * nothing else. They stay as they are for as long as its SONAME stays 1:
 * later versions only add to them. C++ callers who want the classes link the
 * static library; those have no stable ABI.
 *
 * Rules that hold for every function here:
 * - Every function uses the C calling convention (QUORLC_CALL: __cdecl on
 *   Windows, also for 32-bit callers whose default is stdcall).
 * - No C++ exception crosses this interface. A function that can fail
 *   returns a quorlc_status; every failure, running out of memory included,
 *   comes back as one other than QUORLC_OK, and quorlc_last_error() then
 *   tells why. NULL where such a function needs a handle or a pointer is a
 *   failure (QUORLC_ERROR_ARGUMENT); each function says which of its
 *   pointers may be NULL.
 * - Functions that return a value directly (the getters) cannot fail: given a
 *   NULL handle they return zero or an empty text, as for a script that has
 *   no such field.
 * - The last error: every function that reads or changes a script or the
 *   known identities empties it when it succeeds (getters included) and sets
 *   it when it fails. quorlc_close, quorlc_free, quorlc_version,
 *   quorlc_version_number, quorlc_status_text and quorlc_last_error leave it
 *   alone, so they may be called while a failure is being reported.
 * - A script handle is made by quorlc_open or quorlc_open_bytes and released
 *   by quorlc_close. Different handles may be used from different threads at
 *   once; one handle may be read (the functions taking a const handle) from
 *   several threads at once, but not changed while another thread uses it.
 * - Texts may hold any byte, zero included, so they come as a pointer and a
 *   length (a `length` argument may be NULL; every text is also followed by
 *   a zero byte). A pointer returned for a const handle stays valid until
 *   the handle is changed or closed; the caller does not free it. Constant
 *   texts (versions, status texts, roles, options) stay valid for as long as
 *   the library is loaded.
 * - Memory the caller owns (texts made on request, saved bytes) is released
 *   with quorlc_free, and only with it.
 * - Paths are narrow texts: on Windows always UTF-8, whatever the process's
 *   code page (a path that is not valid UTF-8 names no file); elsewhere the
 *   bytes the system takes (UTF-8 as a rule).
 * - Types: quorlc_size_t is the platform's size_t, quorlc_uint32_t an
 *   unsigned 32-bit number (uint32_t) and quorlc_uint64_t an unsigned 64-bit
 *   one (uint64_t). With compilers that say what those
 *   are (gcc, clang) the header defines them from that and includes no
 *   system header, so the output of `cc -E` on it is plain C that FFI
 *   generators (cffi, ...) read as it is.
 */
#ifndef QUORLC_QUORLC_H
#define QUORLC_QUORLC_H

#include <quorlc/version.h>

#if defined(__SIZE_TYPE__) && defined(__UINT32_TYPE__) && defined(__UINT64_TYPE__)
typedef __SIZE_TYPE__ quorlc_size_t;
typedef __UINT32_TYPE__ quorlc_uint32_t;
typedef __UINT64_TYPE__ quorlc_uint64_t;
#else
#include <stddef.h>
#include <stdint.h>
typedef size_t quorlc_size_t;
typedef uint32_t quorlc_uint32_t;
typedef uint64_t quorlc_uint64_t;
#endif

/* QUORLC_CALL: the calling convention, written between a function's result
 * type and its name, and in a function pointer type:
 * `typedef int (QUORLC_CALL *name)(...)`.
 * QUORLC_EXPORT: in front of each function, so that the shared library
 * exports it and a caller of quorlc.dll imports it; empty for callers of the
 * static library (QUORLC_STATIC_DEFINE) and for callers elsewhere. */
#if defined(_WIN32)
#define QUORLC_CALL __cdecl
#if defined(QUORLC_BUILDING_LIBRARY)
#define QUORLC_EXPORT __declspec(dllexport)
#elif defined(QUORLC_STATIC_DEFINE)
#define QUORLC_EXPORT
#else
#define QUORLC_EXPORT __declspec(dllimport)
#endif
#else
#define QUORLC_CALL
#if defined(QUORLC_BUILDING_LIBRARY)
#define QUORLC_EXPORT __attribute__((visibility("default")))
#else
#define QUORLC_EXPORT
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef enum quorlc_status {
  QUORLC_OK = 0,
  QUORLC_ERROR_ARGUMENT = 1,   /* a null pointer, or a name that names nothing */
  QUORLC_ERROR_NO_MEMORY = 2,  /* out of memory; the handle is as it was */
  QUORLC_ERROR_REFUSED = 3,    /* the script did not load whole (the message gives the load's reason);
                                * nothing was changed or written */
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

/* Why a call failed or a load stopped short, as a number that stays the same
 * across versions and systems, for callers that act on the cause rather
 * than show the message. Causes 1 to 99 come from the system, with the same
 * number on every system (the comment names the errno and Windows errors
 * each stands for); 100 and up are the library's own. A later version may
 * add values: treat one you do not know as QUORLC_CAUSE_SYSTEM (below 100)
 * or QUORLC_CAUSE_INTERNAL (from 100). */
typedef enum quorlc_cause {
  QUORLC_CAUSE_NONE = 0,                  /* no failure */
  QUORLC_CAUSE_NO_SUCH_FILE = 1,          /* ENOENT; ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND */
  QUORLC_CAUSE_IS_FOLDER = 2,             /* EISDIR: the path names a folder */
  QUORLC_CAUSE_NOT_A_REGULAR_FILE = 3,    /* a device, pipe or socket */
  QUORLC_CAUSE_NO_PERMISSION = 4,         /* EACCES, EPERM; ERROR_ACCESS_DENIED (the file or its folder) */
  QUORLC_CAUSE_READ_ONLY_FILE = 5,        /* the file itself is marked read-only */
  QUORLC_CAUSE_READ_ONLY_FILE_SYSTEM = 6, /* EROFS; ERROR_WRITE_PROTECT */
  QUORLC_CAUSE_NO_SPACE = 7,              /* ENOSPC, EDQUOT; ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL */
  QUORLC_CAUSE_IN_USE = 8,                /* EBUSY, ETXTBSY; ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION */
  QUORLC_CAUSE_NAME_TOO_LONG = 9,         /* ENAMETOOLONG; ERROR_FILENAME_EXCED_RANGE */
  QUORLC_CAUSE_SYSTEM = 99,               /* any other failure of the system's; the message gives it */
  QUORLC_CAUSE_NOT_A_SCRIPT = 100,        /* no complete script header: not a compiled script */
  QUORLC_CAUSE_NO_BODY = 101,             /* header read, but no body after it: damaged or cut short */
  QUORLC_CAUSE_BODY_DAMAGED = 102,        /* a body was found but its magic, version or fields are wrong */
  QUORLC_CAUSE_UNKNOWN_ROLE = 103,        /* a role or option that names no known identity */
  QUORLC_CAUSE_SCRIPT_NAME_TOO_LONG = 104, /* a script name longer than the 255 bytes a file can hold */
  QUORLC_CAUSE_CODE_CUT = 105,            /* the code ends inside an instruction */
  QUORLC_CAUSE_NO_MEMORY = 106,           /* out of memory */
  QUORLC_CAUSE_ARGUMENT = 107,            /* a NULL pointer or another argument the function does not take */
  QUORLC_CAUSE_STOPPED = 108,             /* the caller's write function asked to stop */
  QUORLC_CAUSE_INTERNAL = 109             /* anything else */
} quorlc_cause;

typedef struct quorlc_script quorlc_script;

/* The library's version, "MAJOR.MINOR.PATCH"; a constant text. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_version(void);
/* The same as one number, MAJOR * 10000 + MINOR * 100 + PATCH, to compare
 * with QUORLC_VERSION_NUMBER of the headers a caller was built with. */
QUORLC_EXPORT quorlc_uint32_t QUORLC_CALL quorlc_version_number(void);
/* A short constant text naming `status` ("out of memory"); for a value that
 * is no quorlc_status, "unknown status". Never NULL. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_status_text(quorlc_status status);

/* Why the last call on this thread that failed did, in one line of valid
 * UTF-8 (control characters and bytes that are not UTF-8 in a path or text
 * the caller gave appear escaped: "\n", "\xff"); "" after a call that
 * succeeded (see the rules above). Never NULL; valid until the next failing
 * call on this thread or until the thread ends. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_last_error(void);
/* The cause of the last call on this thread that failed, beside
 * quorlc_last_error's message; QUORLC_CAUSE_NONE after a call that
 * succeeded. Kept and emptied by the same calls as the message. */
QUORLC_EXPORT quorlc_cause QUORLC_CALL quorlc_last_cause(void);
/* A short constant text for `cause` in lower case, the same words on every
 * system and in every binding ("no such file", "is a folder", "permission
 * denied", "file is read-only"); "unknown cause" for a value that is none.
 * Never NULL. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_cause_text(quorlc_cause cause);
/* A constant code naming `cause` for programs: the errno name for the
 * system's causes that have one ("ENOENT", "EISDIR", "EACCES", "EROFS",
 * "ENOSPC", "EBUSY", "ENAMETOOLONG"; QUORLC_CAUSE_READ_ONLY_FILE is "EACCES",
 * which is what the system gives for writing such a file), otherwise
 * "QUORLC_" and the cause's name ("QUORLC_NOT_A_SCRIPT", "QUORLC_SYSTEM");
 * "" for QUORLC_CAUSE_NONE and for a value that is none. Never NULL. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_cause_code(quorlc_cause cause);

/* Loads the script file at `path` into a new handle in *script. A file
 * that does not load whole (missing, unreadable, damaged) still gives a
 * handle; quorlc_load_state_of and quorlc_load_failure tell how far it got.
 * Only a NULL argument (QUORLC_ERROR_ARGUMENT) or lack of memory fail, with
 * *script set to NULL (unless `script` itself is NULL). */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_open(const char* path, quorlc_script** script);
/* The same for a file already in memory: the `size` bytes at `bytes` are
 * copied, so the caller may release them as soon as this returns (`bytes`
 * may be NULL when `size` is 0). `path` is only recorded, for messages and
 * quorlc_path, never opened; such a handle has no file to save to, so
 * quorlc_save needs a path for it. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_open_bytes(const char* path, const void* bytes, quorlc_size_t size,
                                                          quorlc_script** script);
/* Releases the handle and everything it handed out: every text and pointer a
 * getter returned for it becomes invalid. Memory given to the caller
 * (quorlc_report, quorlc_listing, quorlc_save_bytes) is not the handle's and
 * stays valid. NULL is ignored. */
QUORLC_EXPORT void QUORLC_CALL quorlc_close(quorlc_script* script);
/* Releases memory that a function here gave to the caller; NULL is ignored. */
QUORLC_EXPORT void QUORLC_CALL quorlc_free(void* memory);

/* How far loading got; QUORLC_NOT_LOADED for a NULL handle. */
QUORLC_EXPORT quorlc_load_state QUORLC_CALL quorlc_load_state_of(const quorlc_script* script);
/* Why the load stopped short (the text of the tool's warning line); empty
 * once loaded. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_load_failure(const quorlc_script* script, quorlc_size_t* length);
/* Why the load stopped short, as a cause: a system cause when the file
 * could not be read at all (QUORLC_CAUSE_NO_SUCH_FILE, QUORLC_CAUSE_IS_FOLDER,
 * QUORLC_CAUSE_NO_PERMISSION, ...), else QUORLC_CAUSE_NOT_A_SCRIPT,
 * QUORLC_CAUSE_NO_BODY or QUORLC_CAUSE_BODY_DAMAGED; QUORLC_CAUSE_NONE once
 * loaded and for a NULL handle. A binding that opens a path checks it to
 * raise its language's file errors at once. */
QUORLC_EXPORT quorlc_cause QUORLC_CALL quorlc_load_cause(const quorlc_script* script);

/* The path given to quorlc_open or quorlc_open_bytes, as given. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_path(const quorlc_script* script, quorlc_size_t* length);
/* The header fields; zero or empty where they could not be read. */
QUORLC_EXPORT quorlc_uint32_t QUORLC_CALL quorlc_magic_flags(const quorlc_script* script);
QUORLC_EXPORT const char* QUORLC_CALL quorlc_name(const quorlc_script* script, quorlc_size_t* length);
QUORLC_EXPORT quorlc_uint32_t QUORLC_CALL quorlc_type(const quorlc_script* script);
/* "tank", "harvester", ... or "unknown<code>". */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_type_name(const quorlc_script* script, quorlc_size_t* length);

/* Whether the script has an identity (16 bytes): 1 when it has, 0 when it
 * has none or `script` is NULL. When it has one and `id` is not NULL, copies
 * the bytes, as stored, to `id`; with `id` NULL it only answers. */
QUORLC_EXPORT int QUORLC_CALL quorlc_id(const quorlc_script* script, unsigned char id[16]);
/* The identity grouped ("eaeaeaea-2151-2151-0000-000000000000") and as 32
 * digits; NUL-terminated, empty when there is no identity. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_id_text(const quorlc_script* script);
QUORLC_EXPORT const char* QUORLC_CALL quorlc_id_hex(const quorlc_script* script);

/* The known identities, `index` from 0 to quorlc_known_id_count() - 1 (30):
 * first the 25 that a command-line setting option selects, in the usage
 * text's order, then the 5 that no option selects. */
QUORLC_EXPORT quorlc_size_t QUORLC_CALL quorlc_known_id_count(void);
/* The option of entry `index` ("--settankid"), a constant text; NULL for an
 * entry without an option and past the end. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_known_id_option(quorlc_size_t index);
/* Entry `index`: copies its 16 bytes to `bytes` and sets *role to its role
 * ("AI harvester") and *option to its option or NULL where it has none; both
 * are constant texts. Any of `bytes`, `role` and `option` may be NULL when
 * the caller does not want it. QUORLC_ERROR_ARGUMENT past the end, with
 * nothing written. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_known_id(quorlc_size_t index, unsigned char bytes[16],
                                                        const char** role, const char** option);
/* The role of the identity `id` (16 bytes): the known entry's role text, or
 * "unknown" for an identity that no entry has. A constant text; NULL when
 * `id` is NULL. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_role_of_id(const unsigned char id[16]);
/* Gives the script the identity of the setting option `option`, as the tool
 * does, without saving. Refused (QUORLC_ERROR_REFUSED) for a script that did
 * not load whole; QUORLC_ERROR_ARGUMENT for an unknown option. Nothing is
 * changed when it fails. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_set_known_id(quorlc_script* script, const char* option);
/* The role of the script's identity in *text (a constant text, never
 * freed) and *length: the role text, "unknown" for a 16-byte identity that
 * is not a known one, and "" when the script has no identity. On failure
 * *text is "" and *length 0. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_role(const quorlc_script* script, const char** text,
                                                    quorlc_size_t* length);
/* Gives the script the known identity whose role text ("AI harvester") or
 * setting option ("--setaiharvesterid") is `role`, without saving. A role
 * text is matched as people type it: letter case, blanks at either end and
 * runs of blanks inside do not matter (" ai  Harvester "); an option is
 * matched exactly. Refused and failing as quorlc_set_known_id; the message
 * of an unknown role names the closest role or option where one is close
 * ("unknown role \"AI harvestr\"; did you mean \"AI harvester\"?"). */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_set_role(quorlc_script* script, const char* role);
/* Gives the script the 16 bytes at `id` as its identity, without saving.
 * Refused (QUORLC_ERROR_REFUSED) for a script that did not load whole. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_set_id(quorlc_script* script, const unsigned char id[16]);
/* Gives the script the name of `length` bytes at `name` (any bytes, copied;
 * `name` may be NULL when `length` is 0), without saving.
 * QUORLC_ERROR_ARGUMENT for a name longer than 255 bytes, which the file
 * cannot hold; refused (QUORLC_ERROR_REFUSED) for a script that did not load
 * whole. Changing the name invalidates the text quorlc_name returned. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_set_name(quorlc_script* script, const char* name,
                                                        quorlc_size_t length);

/* The body's fields; zero or empty where the body was not read. */
QUORLC_EXPORT quorlc_uint32_t QUORLC_CALL quorlc_global_memory_size(const quorlc_script* script);
/* The read-only memory: any bytes, as a text the handle keeps. */
QUORLC_EXPORT const char* QUORLC_CALL quorlc_read_only_memory(const quorlc_script* script, quorlc_size_t* length);
/* The machine code: *length bytes the handle keeps, not followed by a zero
 * byte; never NULL. */
QUORLC_EXPORT const unsigned char* QUORLC_CALL quorlc_code(const quorlc_script* script, quorlc_size_t* length);
/* The tables, each item by its index from 0 to the count - 1. An item
 * function copies the item's numbers to the non-NULL pointers it is given
 * and returns QUORLC_OK; QUORLC_ERROR_ARGUMENT past the end or for a NULL
 * script, with nothing written. */
QUORLC_EXPORT quorlc_size_t QUORLC_CALL quorlc_state_count(const quorlc_script* script);
/* The state's entry: its position in the code. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_state(const quorlc_script* script, quorlc_size_t index,
                                                     quorlc_uint32_t* entry);
QUORLC_EXPORT quorlc_size_t QUORLC_CALL quorlc_command_count(const quorlc_script* script);
/* The command's entry position and the four further words of its record,
 * kept as read. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_command(const quorlc_script* script, quorlc_size_t index,
                                                       quorlc_uint32_t* entry, quorlc_uint32_t extra[4]);
QUORLC_EXPORT quorlc_size_t QUORLC_CALL quorlc_event_count(const quorlc_script* script);
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_event(const quorlc_script* script, quorlc_size_t index,
                                                     quorlc_uint32_t* entry);
/* The references from the code to functions, ordered by code position. */
QUORLC_EXPORT quorlc_size_t QUORLC_CALL quorlc_function_ref_count(const quorlc_script* script);
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_function_ref(const quorlc_script* script, quorlc_size_t index,
                                                            quorlc_uint32_t* position, quorlc_uint32_t* function);

/* Saves the script to `path`, replacing the file whole or not at all. With
 * `path` NULL it saves to the file the script was opened from
 * (quorlc_open); a handle from quorlc_open_bytes has no such file and is
 * refused (QUORLC_ERROR_ARGUMENT), as is an empty path. A script that did
 * not load whole is refused (QUORLC_ERROR_REFUSED) unless `flags` has
 * QUORLC_SAVE_AS_READ; QUORLC_ERROR_SAVE when the file cannot be written,
 * which is then as it was. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_save(const quorlc_script* script, const char* path,
                                                    unsigned int flags);
/* The bytes quorlc_save would write, in *bytes (released with quorlc_free)
 * and *size; refused as quorlc_save is. On failure *bytes is NULL and *size
 * 0. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_save_bytes(const quorlc_script* script, unsigned int flags,
                                                          void** bytes, quorlc_size_t* size);

/* The header report and the annotated code listing, exactly as the command
 * line prints them, in *text (NUL-terminated, released with quorlc_free) and
 * *length (which may be NULL). The listing of code that ends inside an
 * instruction comes with QUORLC_ERROR_LISTING and the listing up to it; on
 * any other failure *text is NULL and *length 0. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_report(const quorlc_script* script, char** text,
                                                      quorlc_size_t* length);
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_listing(const quorlc_script* script, char** text,
                                                       quorlc_size_t* length);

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
typedef int(QUORLC_CALL* quorlc_write_fn)(void* context, const char* bytes, quorlc_size_t length);
/* The number of lines of the whole listing in *count (0 on an argument
 * error). The first call on a handle decodes the whole code once and keeps
 * an index in the handle until quorlc_close (about 16 bytes per 4096
 * instructions) that later calls and quorlc_listing_lines use; several
 * threads may call it on one handle at once. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_listing_line_count(const quorlc_script* script, quorlc_uint64_t* count);
/* Lines [first, first + count) of the listing, counted from 0, each ending
 * in "\n", in *text (NUL-terminated, released with quorlc_free) and *length
 * (which may be NULL). A range past the last line is cut there: a `first`
 * at or past the end gives the empty text. Builds the index as
 * quorlc_listing_line_count does, and decodes only from the indexed line
 * nearest before `first`. On failure *text is NULL, except with
 * QUORLC_ERROR_LISTING, which comes with the lines. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_listing_lines(const quorlc_script* script, quorlc_uint64_t first,
                                                             quorlc_uint64_t count, char** text, quorlc_size_t* length);
/* The whole listing, in pieces, to `write`, which is called on this thread
 * with `context` as given. A nonzero return from `write` ends the listing at
 * once with QUORLC_ERROR_STOPPED. */
QUORLC_EXPORT quorlc_status QUORLC_CALL quorlc_listing_stream(const quorlc_script* script, quorlc_write_fn write,
                                                              void* context);

#ifdef __cplusplus
}
#endif

#endif /* QUORLC_QUORLC_H */
