/*
 * Makes a uniquely named folder and deletes it with its owner.
 */
#include "ScopedTempDirectory.h"
#include "HAL/FileManager.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

FScopedTempDirectory::FScopedTempDirectory()
{
	// mkdtemp overwrites the X's in place, so it needs a writable buffer.
	std::string Template = "/tmp/orlix-test-XXXXXX";
	if (mkdtemp(Template.data()) == nullptr)
	{
		ADD_FAILURE() << "mkdtemp failed";
		return;
	}
	Path = FString(UTF8_TO_TCHAR(Template.c_str()));
}

FScopedTempDirectory::~FScopedTempDirectory()
{
	if (!Path.IsEmpty())
	{
		IFileManager::Get().DeleteDirectory(*Path, false, true);
	}
}
