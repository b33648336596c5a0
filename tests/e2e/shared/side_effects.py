"""What the program did, from an strace of it: the calls to trace, and those that changed a file."""

import re

TRACED = ("trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,"
          "connect,execve,socket")


def disk_writes(calls):
    return [c for c in calls if re.search(r"\b(open|openat)\(.*O_(WRONLY|RDWR|CREAT|TRUNC)", c)
            or re.search(r"\b(creat|mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|rmdir)\(", c)]
