#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

class UObject;

// What an archive is and how it stands: its direction, its error flag, its position and size.
struct FArchiveState
{
private:
	// Only FArchive makes and destroys one, as its base.
	friend class FArchive;

	FArchiveState() = default;
	FArchiveState(const FArchiveState&) = default;
	FArchiveState& operator=(const FArchiveState&) = default;
	virtual ~FArchiveState() = default;

public:

	virtual FString GetArchiveName() const { return TEXT("FArchive"); }
	virtual int64 Tell() { return INDEX_NONE; }
	virtual int64 TotalSize() { return INDEX_NONE; }
	virtual bool AtEnd()
	{
		const int64 Pos = Tell();
		return Pos != INDEX_NONE && Pos >= TotalSize();
	}

	FORCEINLINE bool IsLoading() const { return bArIsLoading; }
	FORCEINLINE bool IsSaving() const { return bArIsSaving; }
	/** Whether the archive records objects' states for the editor's undo buffer. */
	FORCEINLINE bool IsTransacting() const { return bArIsTransacting; }
	FORCEINLINE bool IsError() const { return bArIsError; }
	void SetError() { bArIsError = true; }
	void ClearError() { bArIsError = false; }
	CORE_API virtual void SetIsLoading(bool bInIsLoading);
	CORE_API virtual void SetIsSaving(bool bInIsSaving);
	virtual void SetIsTransacting(bool bInIsTransacting) { bArIsTransacting = bInIsTransacting; }

private:
	bool bArIsLoading = false;
	bool bArIsSaving = false;
	bool bArIsError = false;
	bool bArIsTransacting = false;
};

// A byte stream. File readers and writers from IFileManager are archives; a failed read or write
// sets the error flag, which Close reports.
class FArchive : private FArchiveState
{
public:
	using FArchiveState::AtEnd;
	using FArchiveState::ClearError;
	using FArchiveState::GetArchiveName;
	using FArchiveState::IsError;
	using FArchiveState::IsLoading;
	using FArchiveState::IsSaving;
	using FArchiveState::IsTransacting;
	using FArchiveState::SetError;
	using FArchiveState::SetIsLoading;
	using FArchiveState::SetIsSaving;
	using FArchiveState::SetIsTransacting;
	using FArchiveState::Tell;
	using FArchiveState::TotalSize;

	virtual ~FArchive() = default;

	virtual void Serialize(void* V, int64 Length) {}
	/** An object reference; a plain byte stream has no form for one and leaves it alone. */
	virtual FArchive& operator<<(UObject*& Value) { return *this; }
	virtual void Seek(int64 InPos) {}
	virtual void Flush() {}
	// Releases the underlying resource; false when any operation failed.
	virtual bool Close() { return !IsError(); }
};
