/*
 * Keeps the loading and saving flags, each set without changing the other.
 */
#include "Serialization/Archive.h"

void FArchiveState::SetIsLoading(bool bInIsLoading)
{
	bArIsLoading = bInIsLoading;
}

void FArchiveState::SetIsSaving(bool bInIsSaving)
{
	bArIsSaving = bInIsSaving;
}
