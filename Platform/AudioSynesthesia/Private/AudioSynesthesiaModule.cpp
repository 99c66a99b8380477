#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

// The FFT sizes, in audio frames, of the constant-Q analyzer's settings. The analyzers have no C++ here; the type
// exists so that scripts and node text naming it resolve.
enum class EConstantQFFTSizeEnum : uint8
{
	Min,
	XXSmall,
	XSmall,
	Small,
	Medium,
	Large,
	XLarge,
	XXLarge,
	Max,
};

// Each size is shown as its number of frames.
IMPLEMENT_INTRINSIC_ENUM(EConstantQFFTSizeEnum, TEXT("/Script/AudioSynesthesia"), "EConstantQFFTSizeEnum", UEnum::ECppForm::EnumClass,
	{{TEXT("Min"), 0, TEXT("DisplayName=64")}, {TEXT("XXSmall"), 1, TEXT("DisplayName=128")}, {TEXT("XSmall"), 2, TEXT("DisplayName=256")},
		{TEXT("Small"), 3, TEXT("DisplayName=512")}, {TEXT("Medium"), 4, TEXT("DisplayName=1024")}, {TEXT("Large"), 5, TEXT("DisplayName=2048")},
		{TEXT("XLarge"), 6, TEXT("DisplayName=4096")}, {TEXT("XXLarge"), 7, TEXT("DisplayName=8192")}, {TEXT("Max"), 8, TEXT("DisplayName=16384")}})

namespace
{
	// Blueprints may type a variable or pin by it.
	UE::CoreUObject::Private::FDeferredRegistration GRegisterFFTSizeMeta([]() -> UObject*
	{
		UEnum* Sizes = StaticEnum<EConstantQFFTSizeEnum>();
		Sizes->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		return Sizes;
	});
}

IMPLEMENT_MODULE(FDefaultModuleImpl, AudioSynesthesia)
