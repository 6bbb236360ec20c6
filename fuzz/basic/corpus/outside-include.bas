#INCLUDE "/etc/passwd"
#INCLUDE "../../../../../../../../../../../../../../../../../../../../../../../../../../../../../../etc/passwd"
#INCLUDE "lib.bi"
#INCLUDE "sub/secret.bi"
#INCLUDE "../outside/secret.bi"
#INCLUDE "m.bi"
x = 1
