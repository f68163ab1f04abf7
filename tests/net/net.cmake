# The transport tests start a scripted peer from this directory.
if(TARGET net_transport_test)
    target_compile_definitions(net_transport_test PRIVATE
        NET_PEER_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/peer.py")
endif()
