#ifndef GUIREMOTECONTROL_H
#define GUIREMOTECONTROL_H

// Opens the remote-control socket when -socket was given, writes the bound
// port to the port file and serves every connection from the event loop.
void perhapsCreateSocketToControlSorvel();

#endif
