// brindlemoor-server-admin: the operator's tool on the server's store.
#include <iostream>

#include "Server/Tools/Admin.h"

int main(int argc, char* argv[]) { return Server::Admin::run(argc, argv, std::cout, std::cerr); }
