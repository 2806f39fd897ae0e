#!/usr/bin/python3
# Another program's window for the tests: a window transient for the X window given as argument, that prints
# what closed it and exits 0 at the close request of its title bar, 1 after 50 seconds without one.
import signal
import sys

from Xlib import X, Xatom, display

signal.signal(signal.SIGALRM, lambda *_: sys.exit(1))
signal.alarm(50)
affichage = display.Display()
ecran = affichage.screen()
fenetre = ecran.root.create_window(10, 10, 120, 80, 0, ecran.root_depth, X.InputOutput, X.CopyFromParent,
                                   background_pixel=ecran.white_pixel, event_mask=X.StructureNotifyMask)
wm_protocols = affichage.intern_atom("WM_PROTOCOLS")
wm_delete = affichage.intern_atom("WM_DELETE_WINDOW")
fenetre.change_property(wm_protocols, Xatom.ATOM, 32, [wm_delete])
fenetre.change_property(Xatom.WM_TRANSIENT_FOR, Xatom.WINDOW, 32, [int(sys.argv[1])])
fenetre.map()
affichage.flush()
while True:
    evenement = affichage.next_event()
    if evenement.type == X.ClientMessage and evenement.client_type == wm_protocols and evenement.data[1][0] == wm_delete:
        print("WM_DELETE_WINDOW", flush=True)
        sys.exit(0)
