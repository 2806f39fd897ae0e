# A TCP listener of 127.0.0.1 that never answers: its accept queue is full, so a connection to it stays pending.
# Prints "port N" once it listens, then waits until it is killed. Test equipment only.
import socket
import sys
import time

ecoute = socket.socket()
ecoute.bind(("127.0.0.1", int(sys.argv[1]) if len(sys.argv) > 1 else 0))
ecoute.listen(0)
port = ecoute.getsockname()[1]
remplissage = []
for _ in range(4):
    client = socket.socket()
    client.setblocking(False)
    try:
        client.connect(("127.0.0.1", port))
    except BlockingIOError:
        pass
    remplissage.append(client)
time.sleep(0.5)
print("port %d" % port, flush=True)
while True:
    time.sleep(60)
