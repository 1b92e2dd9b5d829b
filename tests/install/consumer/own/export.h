/* The consumer's own export.h: a name that libraries often use for a header of theirs. */
#ifndef CONSUMER_EXPORT_H
#define CONSUMER_EXPORT_H
#define CONSUMER_EXPORT
#endif
