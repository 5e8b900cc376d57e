// Drive and directory services over the host file system.
//
// Drives: c: is the root of the host file system ("/"); it is the current
// drive at start-up, and its current directory is then the process's working
// directory. Further letters can be mapped onto host directories with
// MapDrive; each drive keeps a current directory of its own. The process's
// real working directory follows the current directory of the current drive,
// so relative opens land where the services say they are.
//
// Paths: a drive letter and a colon may lead; '/' separates names ('\' is an
// ordinary byte of a name, as on the host); "." and ".." are resolved by name
// and never climb above the root of their drive. Names match the host's
// without regard to case, as in a search: where the exact name is missing,
// the entry that differs from it only by case stands for it (the first in
// byte order when several do). Every file opened by a built name goes
// through HostPath, so a path shown or found here also opens.
//
// The seven operations live in namespace dos because two of their names are
// also C library functions (chdir, getwd) that must not be replaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dos {

constexpr uint8_t AttrReadOnly = 0x01;
constexpr uint8_t AttrHidden = 0x02;     // names beginning with '.' (but "." and "..")
constexpr uint8_t AttrSystem = 0x04;     // never set on this host
constexpr uint8_t AttrDirectory = 0x10;
constexpr uint8_t AttrArchive = 0x20;    // never set on this host

constexpr int DriveCount = 26;  // letters a to z, drive numbers 0 to 25
constexpr int DriveC = 2;
// The longest path the host's calls take (its PATH_MAX less the zero). A
// drive's directory is never deeper than that, so getwd always writes the
// whole of it: the drive letter, the colon and at most this many bytes.
constexpr int MaxHostPath = 4095;
constexpr int MaxPath = 2 + MaxHostPath;  // longest text getwd writes (plus its zero)
constexpr int PartSize = 256;    // size of each fnsplit buffer

struct FoundEntry {
    std::string Name;
    uint8_t Attrib;
};

// A directory search. findfirst takes a snapshot of the matching entries,
// which the record owns and frees when it is destroyed; no close is needed.
struct SearchRecord {
    uint8_t Attrib = 0;     // of the current entry
    char Name[256] = {};    // of the current entry, without a directory part
    std::vector<FoundEntry> Entries;
    size_t Next = 0;
};

// 0 and the first entry of the pattern's directory that matches, non-zero
// when none does. The file part of the pattern takes * and ?, without regard
// to case, and *.* matches every name. Plain, read-only and archive entries
// always match; hidden, system and directory entries only when their bit is
// in the mask. Only regular files and directories are ever listed (symbolic
// links count as what they point to; dangling ones are left out).
int findfirst(const char* pattern, int attributes, SearchRecord* record);
int findnext(SearchRecord* record);

int getdisk();                      // the current drive, 0 for a
int setdisk(int drive);             // returns the number of drives there are
int chdir(const char* path);        // 0 on success
char* getwd(char* buffer);          // "c:/pics/old": the whole path, at most MaxPath bytes plus a zero
void fnsplit(const char* path, char* drive, char* dir, char* name, char* ext);

// The host path of a path in the form above (relative paths start from the
// current directory of their drive), each name spelt as the host has it;
// names from the first one missing in every case on are kept as given, so
// a file still to be written gets the name it was given. An empty text when
// the path names a drive that is not mapped.
std::string HostPath(const char* path);

// Makes the nearest usable directory at or above path the current one of its
// drive (which becomes current): the directory itself, else its nearest
// parent that still exists and can be entered and listed, else the drive's
// root. So a directory that was removed, or can no longer be read, gives way
// to what is left of its path. 0 on success; non-zero when the path names a
// drive that is not mapped or not even the drive's root can be entered.
int EnterNearest(const char* path);

// Maps a drive onto a host directory (which need not exist; a drive whose
// directory is missing cannot be entered), or unmaps it when hostDir is null.
// The current drive cannot be unmapped. Returns 1 on success.
int MapDrive(int drive, const char* hostDir);

}  // namespace dos
