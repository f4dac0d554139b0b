#ifndef ASSEMBLYLOADER_H
#define ASSEMBLYLOADER_H

// What the application object asks of the assembly model: making the
// process's assembly from an ace file, its ace file name, and writing it to
// a new ace file. All failures are ExceptionBase.

class Assembly;

// Makes the process's assembly from the ace file and returns it when it is
// fully loaded.
Assembly* pLoadCurrentAssembly(const char* szAceFile);

// The assembly's ace file name; for null, that of the model's current
// assembly (the one being loaded), or null when there is none.
const char* szGetAceFileNameOfAssembly(const Assembly* pAssembly);

// Writes the whole assembly to a new ace file, in the current format unless
// bOldFormat; the file becomes the assembly's own.
void saveAssemblyToAceFile(Assembly* pAssembly, const char* szNewAceFile, bool bOldFormat);

#endif
