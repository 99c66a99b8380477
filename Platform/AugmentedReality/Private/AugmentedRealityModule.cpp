#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

// The kinds of tracked geometry an AR line trace tests, as bit flags. The AR system has no C++ here; the type exists
// so that scripts and node text naming it resolve.
enum class EARLineTraceChannels : uint8
{
	None = 0,
	FeaturePoint = 1,
	GroundPlane = 2,
	PlaneUsingExtent = 4,
	PlaneUsingBoundaryPolygon = 8,
};

IMPLEMENT_INTRINSIC_ENUM(EARLineTraceChannels, TEXT("/Script/AugmentedReality"), "EARLineTraceChannels", UEnum::ECppForm::EnumClass,
	{{TEXT("None"), 0}, {TEXT("FeaturePoint"), 1}, {TEXT("GroundPlane"), 2}, {TEXT("PlaneUsingExtent"), 4}, {TEXT("PlaneUsingBoundaryPolygon"), 8}})

namespace
{
	// Blueprints may type a variable or pin by it, and it holds bit flags rather than one value.
	UE::CoreUObject::Private::FDeferredRegistration GRegisterTraceChannelsMeta([]() -> UObject*
	{
		UEnum* Channels = StaticEnum<EARLineTraceChannels>();
		Channels->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		Channels->SetMetaData(TEXT("Bitflags"), TEXT(""));
		return Channels;
	});
}

IMPLEMENT_MODULE(FDefaultModuleImpl, AugmentedReality)
