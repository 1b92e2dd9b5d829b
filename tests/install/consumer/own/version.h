/* The consumer's own version.h, beside the library's <quorlc/version.h>. */
#ifndef CONSUMER_VERSION_H
#define CONSUMER_VERSION_H
#define CONSUMER_VERSION 7
#endif
