#pragma once

// A free port for the tool server that the plug-in's module starts, so that a benchmark never collides with a
// running editor or another program.
#include "CoreMinimal.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace OrlixBench
{
	/** A port on 127.0.0.1 that nothing listens on. */
	inline uint32 FreeLoopbackPort()
	{
		const int Socket = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Length = sizeof(Address);
		bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
		close(Socket);
		return ntohs(Address.sin_port);
	}
}
