// Feeds arbitrary bytes, read as UTF-8, to the update check's reading of a release manifest and to the version
// comparison. Nothing may crash; the comparison must stay antisymmetric and reflexive.
#include "CoreMinimal.h"
#include "OrlixAIUpdater.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
	const FString Text = UTF8_TO_TCHAR(Bytes.c_str());

	FOrlixAIUpdateInfo Info;
	Info.Current = TEXT("1.0.0");
	FOrlixAIUpdater::ReadManifest(Text, Info);
	if (Info.bHasMatchingAsset && (Info.Url.IsEmpty() || !Info.bHasUpdate))
	{
		std::abort();
	}

	// The text split in two at a newline: two versions to compare.
	int32 Split = INDEX_NONE;
	const FString A = Text.FindChar(TEXT('\n'), Split) ? Text.Left(Split) : Text;
	const FString B = Split == INDEX_NONE ? FString(TEXT("1.2.3")) : Text.Mid(Split + 1);
	const int32 Forward = FOrlixAIUpdater::CompareSemver(A, B);
	if (Forward != -FOrlixAIUpdater::CompareSemver(B, A) || FOrlixAIUpdater::CompareSemver(A, A) != 0)
	{
		std::abort();
	}
	return 0;
}
