/*
 * Measures a file by seeking to its end, then restores the caller's position.
 */
#include "GenericPlatform/GenericPlatformFile.h"

int64 IFileHandle::Size()
{
	const int64 Current = Tell();
	SeekFromEnd();
	const int64 End = Tell();
	Seek(Current);
	return End;
}
