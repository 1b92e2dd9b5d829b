/* The consumer's own export.h, beside the library's <quorlc/export.h>. */
#ifndef CONSUMER_EXPORT_H
#define CONSUMER_EXPORT_H
#define CONSUMER_EXPORT
#endif
