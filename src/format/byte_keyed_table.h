#pragma once

#include <cstdint>
#include <map>

#include "format/byte_reader.h"
#include "format/string_pool.h"

namespace quorlc {

// Texts under one-byte keys, in ascending key order.
using ByteKeyedTable = std::map<std::uint8_t, PooledString>;

// Reads entries of a key byte (00 to FE) and a text with a four-byte length
// until the key byte FF, which ends the table and is consumed. A key that
// occurs again takes the later text. Data that ends before the FF leaves the
// reader failed (ok() false) and gives an empty table.
ByteKeyedTable readByteKeyedTable(ByteReader& reader);

}  // namespace quorlc
