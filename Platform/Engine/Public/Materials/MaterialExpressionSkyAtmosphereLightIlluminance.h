#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The illuminance of an atmosphere light at a position; captioned with the light's index, its input named after the position's origin. */
class UMaterialExpressionSkyAtmosphereLightIlluminance : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSkyAtmosphereLightIlluminance, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionSkyAtmosphereLightIlluminance();

	int32 LightIndex = 0;
	FExpressionInput WorldPosition;
	EPositionOrigin WorldPositionOriginType = EPositionOrigin::Absolute;

	FName GetInputName(int32 InputIndex) const override;
	void GetCaption(TArray<FString>& OutCaptions) const override;
};

/** The illuminance of an atmosphere light on the ground at the top of the planet; captioned with the light's index. */
class UMaterialExpressionSkyAtmosphereLightIlluminanceOnGround : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSkyAtmosphereLightIlluminanceOnGround, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionSkyAtmosphereLightIlluminanceOnGround();

	int32 LightIndex = 0;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};

/** The luminance of an atmosphere light's disk; captioned with the light's index. */
class UMaterialExpressionSkyAtmosphereLightDiskLuminance : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSkyAtmosphereLightDiskLuminance, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionSkyAtmosphereLightDiskLuminance();

	int32 LightIndex = 0;
	/** The disk's angular diameter in degrees; the light's own while open. */
	FExpressionInput DiskAngularDiameterOverride;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};

/** The atmosphere's fog at a position; its input is named after the position's origin. */
class UMaterialExpressionSkyAtmosphereAerialPerspective : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSkyAtmosphereAerialPerspective, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionSkyAtmosphereAerialPerspective();

	FExpressionInput WorldPosition;
	EPositionOrigin WorldPositionOriginType = EPositionOrigin::Absolute;

	FName GetInputName(int32 InputIndex) const override;
	void GetCaption(TArray<FString>& OutCaptions) const override;
};

/** The luminance of distant lights scattered by the atmosphere. */
class UMaterialExpressionSkyAtmosphereDistantLightScatteredLuminance : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSkyAtmosphereDistantLightScatteredLuminance, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionSkyAtmosphereDistantLightScatteredLuminance();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
