#!/usr/bin/env python3
"""A clipboard reader that never reads: it asks the selection's owner for its text as UTF-8
through the compositor's data-control protocol (zwlr_data_control_manager_v1, which needs no
window or focus) and hands it the write end of a pipe already full, which it then never reads.
An owner that writes with a blocking write() is stuck for good. Prints "asked" and the pipe, as
/proc/<pid>/fd names it, once the request is sent, then waits to be stopped. Speaks the Wayland
wire format itself: only the protocol's few requests are needed, and no binding of it is
packaged."""

import os
import socket
import struct
import sys
import time

MIME = "text/plain;charset=utf-8"
DISPLAY, REGISTRY, SYNC, SEAT, MANAGER, DEVICE = 1, 2, 3, 4, 5, 6


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def read_string(body, at):
    (length,) = struct.unpack_from("=I", body, at)
    return body[at + 4:at + 4 + length - 1].decode(), at + 4 + length + (-length % 4)


class Connection:
    def __init__(self):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"]))
        self.buffer = b""

    def send(self, obj, opcode, body=b"", fd=None):
        message = struct.pack("=II", obj, (8 + len(body)) << 16 | opcode) + body
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, struct.pack("=i", fd))] if fd is not None else []
        self.socket.sendmsg([message], ancillary)

    def events(self):
        """Yields (object, opcode, body) for each event, as they come."""
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("=II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                body, self.buffer = self.buffer[8:size], self.buffer[size:]
                if obj == DISPLAY and word & 0xFFFF == 0:
                    sys.exit(f"protocol error: {body!r}")
                yield obj, word & 0xFFFF, body
            data = self.socket.recv(65536)
            if not data:
                sys.exit("the compositor closed the connection")
            self.buffer += data


def full_pipe():
    """A pipe whose buffer is full: one more byte written to it blocks."""
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    try:
        while True:
            os.write(write_end, b"\0" * 4096)
    except BlockingIOError:
        pass
    os.set_blocking(write_end, True)
    return read_end, write_end


def main():
    wl = Connection()
    wl.send(DISPLAY, 1, struct.pack("=I", REGISTRY))  # get_registry
    wl.send(DISPLAY, 0, struct.pack("=I", SYNC))  # sync: done once every global is announced
    globals_ = {}
    events = wl.events()
    for obj, opcode, body in events:
        if obj == REGISTRY and opcode == 0:
            (name,) = struct.unpack_from("=I", body)
            interface, _ = read_string(body, 4)
            globals_[interface] = name
        elif obj == SYNC:
            break
    for interface, new_id in [("wl_seat", SEAT), ("zwlr_data_control_manager_v1", MANAGER)]:
        if interface not in globals_:
            sys.exit(f"the compositor offers no {interface}")
        body = struct.pack("=I", globals_[interface]) + string(interface) + struct.pack("=II", 1, new_id)
        wl.send(REGISTRY, 0, body)  # bind, version 1
    wl.send(MANAGER, 1, struct.pack("=II", DEVICE, SEAT))  # get_data_device

    types = {}  # offer: its MIME types
    for obj, opcode, body in events:
        if obj == DEVICE and opcode == 0:  # data_offer
            types[struct.unpack_from("=I", body)[0]] = set()
        elif obj in types and opcode == 0:  # offer
            types[obj].add(read_string(body, 0)[0])
        elif obj == DEVICE and opcode == 1:  # selection
            (offer,) = struct.unpack_from("=I", body)
            if offer and MIME in types.get(offer, ()):
                break
            sys.exit("the selection offers no UTF-8 text")
    read_end, write_end = full_pipe()
    wl.send(offer, 0, string(MIME), fd=write_end)  # receive
    os.close(write_end)
    print(f"asked pipe:[{os.fstat(read_end).st_ino}]", flush=True)  # as /proc/<pid>/fd names it
    while True:  # holds the read end open, unread
        time.sleep(3600)


if __name__ == "__main__":
    main()
