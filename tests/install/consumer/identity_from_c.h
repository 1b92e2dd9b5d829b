/* Prints the identity's digits of the script at `path` through the C
 * interface; 0 when it cannot. */
#ifndef CONSUMER_IDENTITY_FROM_C_H
#define CONSUMER_IDENTITY_FROM_C_H

#ifdef __cplusplus
extern "C" {
#endif

int printIdentityFromC(const char* path);

#ifdef __cplusplus
}
#endif

#endif
