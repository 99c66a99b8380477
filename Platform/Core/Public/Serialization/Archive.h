#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

class UObject;

// A byte stream. File readers and writers from IFileManager are archives; a failed read or write
// sets the error flag, which Close reports.
class FArchive
{
public:
	virtual ~FArchive() = default;

	virtual void Serialize(void* V, int64 Length) {}
	/** An object reference; a plain byte stream has no form for one and leaves it alone. */
	virtual FArchive& operator<<(UObject*& Value) { return *this; }
	virtual int64 Tell() { return INDEX_NONE; }
	virtual int64 TotalSize() { return INDEX_NONE; }
	virtual bool AtEnd()
	{
		const int64 Pos = Tell();
		return Pos != INDEX_NONE && Pos >= TotalSize();
	}
	virtual void Seek(int64 InPos) {}
	virtual void Flush() {}
	// Releases the underlying resource; false when any operation failed.
	virtual bool Close() { return !bArIsError; }
	virtual FString GetArchiveName() const { return TEXT("FArchive"); }

	bool IsLoading() const { return bArIsLoading; }
	bool IsSaving() const { return bArIsSaving; }
	bool IsError() const { return bArIsError; }
	void SetError() { bArIsError = true; }
	void ClearError() { bArIsError = false; }
	void SetIsLoading(bool bIsLoading) { bArIsLoading = bIsLoading; }
	void SetIsSaving(bool bIsSaving) { bArIsSaving = bIsSaving; }
	/** Whether the archive records objects' states for the editor's undo buffer. */
	bool IsTransacting() const { return bArIsTransacting; }
	virtual void SetIsTransacting(bool bInIsTransacting) { bArIsTransacting = bInIsTransacting; }

private:
	bool bArIsLoading = false;
	bool bArIsSaving = false;
	bool bArIsError = false;
	bool bArIsTransacting = false;
};
