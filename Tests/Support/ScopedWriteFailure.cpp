/*
 * Makes writes fail for a scope, either by folder permissions or by a file size limit, and puts
 * the earlier process state back afterwards.
 */
#include "ScopedWriteFailure.h"

#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
	bool CallCapabilities(long Call, __user_cap_data_struct (&Data)[2])
	{
		// Pid 0 means the calling thread; version 3 spreads the capability bits over two 32-bit
		// entries, hence Data[2].
		__user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
		return syscall(Call, &Header, Data) == 0;
	}

	// The capabilities with which root writes where the permissions forbid it.
	constexpr uint32 PermissionOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER);
}

FScopedUnwritableFolder::FScopedUnwritableFolder(const FString& InFolder) : Folder(InFolder)
{
	const std::string Path = TCHAR_TO_UTF8(*Folder);
	struct stat Info;
	// Clears the three write bits only: mode 0755 becomes 0555.
	if (stat(Path.c_str(), &Info) != 0 || chmod(Path.c_str(), Info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) != 0)
	{
		return;
	}
	PreviousMode = Info.st_mode;
	__user_cap_data_struct Capabilities[2];
	if (CallCapabilities(SYS_capget, Capabilities))
	{
		PreviousEffective[0] = Capabilities[0].effective;
		PreviousEffective[1] = Capabilities[1].effective;
		// Only the effective set shrinks; the permitted set is kept, so the destructor can raise
		// these again.
		Capabilities[0].effective &= ~PermissionOverrides;
		bCapabilitiesChanged = CallCapabilities(SYS_capset, Capabilities);
	}
	// A real create attempt decides bInForce, whatever the calls above returned.
	const std::string Probe = Path + "/.write-probe";
	const int Descriptor = open(Probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
	bInForce = Descriptor < 0;
	if (Descriptor >= 0)
	{
		close(Descriptor);
		unlink(Probe.c_str());
	}
}

FScopedUnwritableFolder::~FScopedUnwritableFolder()
{
	// Capabilities come back before the chmod, which needs CAP_FOWNER if another user owns the
	// folder.
	if (bCapabilitiesChanged)
	{
		__user_cap_data_struct Capabilities[2];
		if (CallCapabilities(SYS_capget, Capabilities))
		{
			Capabilities[0].effective = PreviousEffective[0];
			Capabilities[1].effective = PreviousEffective[1];
			CallCapabilities(SYS_capset, Capabilities);
		}
	}
	if (PreviousMode != 0)
	{
		chmod(TCHAR_TO_UTF8(*Folder), PreviousMode);
	}
}

FScopedFileSizeLimit::FScopedFileSizeLimit(rlim_t Bytes)
{
	getrlimit(RLIMIT_FSIZE, &Previous);
	PreviousHandler = signal(SIGXFSZ, SIG_IGN);
	rlimit Limited = Previous;
	// Only the soft limit moves, so it can be raised again without privilege.
	Limited.rlim_cur = Bytes;
	setrlimit(RLIMIT_FSIZE, &Limited);
}

FScopedFileSizeLimit::~FScopedFileSizeLimit()
{
	setrlimit(RLIMIT_FSIZE, &Previous);
	signal(SIGXFSZ, PreviousHandler);
}
