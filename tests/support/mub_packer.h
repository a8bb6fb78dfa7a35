// A packing encoder for archive entries, written for the tests from the command table alone
// (it shares nothing with the library's decoder): a greedy matcher over a hash chain.
#ifndef ORVTEST_MUB_PACKER_H
#define ORVTEST_MUB_PACKER_H

#include "support/byte_writer.h"

namespace orvtest {

// The packed entry of plain: header word 0x10FB with a 3-byte size, or 0x90FB with a 4-byte
// size from 16 MiB on, then the commands, ending with a stop command.
Bytes PackEntry(const Bytes& plain);

}  // namespace orvtest

#endif
