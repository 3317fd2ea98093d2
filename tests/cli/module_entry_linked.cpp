/*
 * Hands out the address of mexFunction, linked into the program itself.
 */
#include "module_entry.h"

#include "host_api.h"

testhost::Entry moduleEntry() { return &mexFunction; }
